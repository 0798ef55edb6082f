/*
 * Drives the type-and-filter menu and the options drawer with mouse clicks and checks both ways:
 * preferences must show in rows, switches and button text, and clicks must land in the
 * preferences. The slots work on the one `Settings::instance()`, so `cleanup` puts type, filter
 * and flags back and the next slot can count on them. Rows appear and refresh after events have
 * run, so the tests wait for them with the QTRY macros before they use them. The width tests add a
 * `MediaQuery` on a host, which gives the drawer its text scale.
 */
#include "support/flush_views.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/squeezed_views.h"
#include "support/test_await.h"
#include "support/test_metatypes.h"
#include "utils/settings/event_settings_data.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/menus/calendar_options_menu.h"
#include "widgets/calendar/menus/calendar_type_and_filter.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/menu/menu_icon_row_value.h"
#include "widgets/general/menu/menu_seperator.h"
#include "widgets/general/menu/menu_seperator_vertical.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QTest>

#include <cmath>
#include <limits>

#include "test_registry.h"

namespace {

void setAllFlags(Settings &settings, bool on)
{
    settings.calendarSet(on);
}

// Answers an empty text while the button does not exist yet, so the QTRY comparisons can poll it
// from the moment the drawer is shown.
QString allButtonText(const CalendarOptionsMenu &menu)
{
    return menu.allButton() ? menu.allButton()->label()->text() : QString();
}

} // namespace

// The calendar's type-and-filter menu and its options drawer over the preferences.
class TestCalendarMenus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Runs before every row of a data table as well, not just once for each slot; the same goes
    // for `cleanup`.
    void init() { SessionFixture::provideSettings(); }
    // Runs after a failed slot too, so a check that stops halfway leaves no changed type, filter
    // or flag behind. With the flags off the button starts at "All on", as `allOnAllOff` expects.
    void cleanup()
    {
        Settings &settings = Settings::instance();
        settings.setCalendarType(CalendarType::agenda);
        settings.setCalendarFilterType(CalendarFilterType::all);
        setAllFlags(settings, false);
        ProcessState::reset();
    }

    // The rows' states follow the preferences; a faded type still takes a tap, and a choice
    // leaves the menu standing with the new row on.
    void typeAndFilterRows()
    {
        Settings &settings = Settings::instance();
        settings.setCalendarType(CalendarType::day);
        CalendarTypeAndFilterMenu menu(true);
        menu.show();
        QTRY_VERIFY(menu.typeRow(CalendarType::day));
        QCOMPARE(menu.typeRow(CalendarType::day)->state(), PillBoxState::on);
        QCOMPARE(menu.typeRow(CalendarType::agenda)->state(), PillBoxState::off);
        QCOMPARE(menu.typeRow(CalendarType::week)->state(), PillBoxState::disabled);
        QCOMPARE(menu.typeRow(CalendarType::week)->rowOpacity(), 0.3);
        QCOMPARE(menu.filterRow(CalendarFilterType::all)->state(), PillBoxState::on);

        QTest::mouseClick(menu.typeRow(CalendarType::week), Qt::LeftButton);
        QCOMPARE(settings.calendarType(), CalendarType::week);
        QTest::mouseClick(menu.filterRow(CalendarFilterType::next), Qt::LeftButton);
        QCOMPARE(settings.calendarFilterType(), CalendarFilterType::next);
        // Rows are looked up again after the change instead of being held, so the test does not
        // care whether the menu rebuilds them.
        QTRY_COMPARE(menu.filterRow(CalendarFilterType::next)->state(), PillBoxState::on);
        QVERIFY(menu.isVisible());
        QCOMPARE(menu.filterRow(CalendarFilterType::all)->state(), PillBoxState::off);
        // Week is the chosen type by now and still shows disabled, not on.
        QCOMPARE(menu.typeRow(CalendarType::week)->state(), PillBoxState::disabled);
    }

    // Upright the groups are parted by lines across, side by side by upright lines.
    void layouts()
    {
        CalendarTypeAndFilterMenu upright(true);
        upright.show();
        QTRY_VERIFY(upright.typeRow(CalendarType::day));
        QCOMPARE(upright.findChildren<MenuSeperator *>().size(), 2);
        QCOMPARE(upright.findChildren<MenuSeperatorVertical *>().size(), 0);
        QVERIFY(upright.typeRow(CalendarType::day)->y() <
                upright.filterRow(CalendarFilterType::all)->mapTo(&upright, QPoint()).y());

        CalendarTypeAndFilterMenu wide(false);
        wide.show();
        QTRY_VERIFY(wide.typeRow(CalendarType::day));
        QCOMPARE(wide.findChildren<MenuSeperatorVertical *>().size(), 2);
        // The two rows may have different parents, so both positions are brought into the menu's
        // own coordinates before they are compared.
        const QPoint day = wide.typeRow(CalendarType::day)->mapTo(&wide, QPoint());
        const QPoint all = wide.filterRow(CalendarFilterType::all)->mapTo(&wide, QPoint());
        QVERIFY(day.x() < all.x());
        QCOMPARE(day.y(), all.y());
    }

    // "All on" while every flag is off, "All off" as soon as one is on; a press turns all
    // thirteen the other way.
    void allOnAllOff()
    {
        Settings &settings = Settings::instance();
        // Custom from the start keeps the filter out of this test; its move is checked in
        // `switchMovesToCustom`.
        settings.setCalendarFilterType(CalendarFilterType::custom);
        CalendarOptionsMenu menu;
        menu.show();
        QTRY_COMPARE(allButtonText(menu), QStringLiteral("All on"));
        QTest::mouseClick(menu.allButton(), Qt::LeftButton);
        // Going by its answers here, `isCalendarAll` is false with every flag on and true with
        // every flag off.
        QVERIFY(!EventSettingsData::copyWith(settings).isCalendarAll());
        QCOMPARE(EventSettingsData::copyWith(settings), EventSettingsData::allOn());
        QTRY_COMPARE(allButtonText(menu), QStringLiteral("All off"));

        setAllFlags(settings, false);
        // One flag on and the rest off is the mixed case: the button offers to turn off, so a
        // press clears the one flag and does not fill in the others.
        settings.setShowMemos(true);
        QTRY_COMPARE(allButtonText(menu), QStringLiteral("All off"));
        QTest::mouseClick(menu.allButton(), Qt::LeftButton);
        QVERIFY(EventSettingsData::copyWith(settings).isCalendarAll());
        QTRY_COMPARE(allButtonText(menu), QStringLiteral("All on"));
    }

    // A switch stores its flag; outside the custom filter it first moves the filter to custom
    // and says so, under custom it says nothing.
    void switchMovesToCustom_data()
    {
        QTest::addColumn<CalendarFilterType>("filter");
        QTest::addColumn<bool>("message");
        QTest::newRow("all") << CalendarFilterType::all << true;
        QTest::newRow("next") << CalendarFilterType::next << true;
        QTest::newRow("custom") << CalendarFilterType::custom << false;
    }
    void switchMovesToCustom()
    {
        QFETCH(CalendarFilterType, filter);
        QFETCH(bool, message);
        Settings &settings = Settings::instance();
        settings.setCalendarFilterType(filter);
        QWidget window;
        window.resize(400, 700);
        auto *menu = new CalendarOptionsMenu(&window);
        window.show();
        QTRY_VERIFY(menu->switchRow(QStringLiteral("Hide other's")));
        auto *toggle = menu->switchRow(QStringLiteral("Hide other's"))->findChild<ToggleSwitch *>();
        QVERIFY(toggle);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(settings.hideOthers());
        QCOMPARE(settings.calendarFilterType(), CalendarFilterType::custom);
        MessageBar *bar = MessageBar::of(&window);
        // No bar at all and a bar with another text both count as no message, so the custom row
        // passes either way.
        QCOMPARE(bar && bar->text() == QStringLiteral("Changing filter to custom"), message);
    }

    // The ten switches in their order, each showing its flag.
    void switchesShowTheirFlags()
    {
        Settings &settings = Settings::instance();
        settings.setShowDuration(true);
        CalendarOptionsMenu menu;
        menu.show();
        const QStringList labels = {"Project",     "Attendees photos",  "Attendees names",
                                    "Duration",    "Entire agenda",     "Entire memo",
                                    "Location",    "Information Icons", "Hide declined",
                                    "Hide other's"};
        QTRY_VERIFY(menu.switchRow(labels.first()));
        // Less than any expected position, so a first row at y 0 passes; after that each row must
        // stand strictly lower than the one before.
        int lastY = -1;
        for (const QString &label : labels) {
            QWidget *row = menu.switchRow(label);
            QVERIFY2(row, qPrintable(label));
            QVERIFY2(row->y() > lastY, qPrintable(label));
            lastY = row->y();
            // Only Duration was turned on above, so it alone may show on; the other nine rely on
            // flags that start off.
            QCOMPARE(row->findChild<ToggleSwitch *>()->value(), label == "Duration");
        }
        // Only the start is compared, so a new version number does not break the test.
        QVERIFY(menu.versionText()->text().startsWith(QStringLiteral("Version ")));
    }

    // Everything in the drawer stands inside it, at every text scale: the "All on" button and
    // the switches at its right edge, a label that does not fit beside them wrapped.
    void contentFitsTheDrawer_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("text scale 0.85") << 0.85;
        QTest::newRow("text scale 1") << 1.0;
        QTest::newRow("text scale 1.5") << 1.5;
    }
    void contentFitsTheDrawer()
    {
        QFETCH(double, scale);
        QWidget host;
        MediaQuery media;
        media.setTextScaleFactor(scale);
        Provider::provide(&host, &media);
        host.resize(800, 600);
        auto *menu = new CalendarOptionsMenu(&host);
        host.show();
        QTRY_COMPARE(menu->width(), CalendarOptionsMenu::widthFor(scale));
        QTRY_VERIFY(menu->switchRow(QStringLiteral("Hide other's")));
        menu->resize(menu->width(), 600);
        // Positions are read right after this, so the layout has to have settled by then.
        flushViews(&host);
        // Collects each offender instead of stopping at the first, so one failure lists them all
        // with their places.
        QStringList outside;
        for (QWidget *view : menu->findChildren<QWidget *>()) {
            // Hidden views may keep positions that nobody sees and would raise false alarms.
            if (!view->isVisibleTo(menu))
                continue;
            const int left = view->mapTo(menu, QPoint(0, 0)).x();
            // The right edge is exclusive: in a drawer 280 wide a view from 240 with width 40 ends
            // at 280 and still fits. Height is not looked at.
            if (left < 0 || left + view->width() > menu->width())
                outside << QStringLiteral("%1 '%2' from %3 to %4")
                               .arg(QLatin1String(view->metaObject()->className()),
                                    view->accessibleName())
                               .arg(left)
                               .arg(left + view->width());
        }
        QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("%1 px wide: ").arg(menu->width()) +
                                               outside.join(QStringLiteral(", "))));
        // A label that wraps has the lines it needs.
        const QStringList squeezed = SqueezedViews::find(*menu);
        QVERIFY2(squeezed.isEmpty(), qPrintable(squeezed.join(QStringLiteral(", "))));
    }

    // The width does not simply follow the scale: 280 × 0.85 would be 238 and 280 × 1.1 would be
    // 308, where 255 and 300 are expected.
    void widthForTextScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("width");
        QTest::newRow("0.85") << 0.85 << 255;
        QTest::newRow("1.0") << 1.0 << 280;
        QTest::newRow("1.1") << 1.1 << 300;
        // Ordering comparisons with NaN are false, so a plain limit check may let it through; the
        // drawer must still get a usable width, the same 300 as at 1.1.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 300;
    }
    void widthForTextScale()
    {
        QFETCH(double, scale);
        QFETCH(int, width);
        QCOMPARE(CalendarOptionsMenu::widthFor(scale), width);
        // For NaN the answer of `widthFor` is all that is checked; the value is not given to a
        // `MediaQuery`.
        if (std::isnan(scale))
            return;
        // The drawer takes its width from the text scale in force.
        QWidget host;
        MediaQuery media;
        media.setTextScaleFactor(scale);
        Provider::provide(&host, &media);
        auto *menu = new CalendarOptionsMenu(&host);
        host.show();
        QTRY_COMPARE(menu->width(), width);
    }
};

CORVANE_TEST_MAIN(TestCalendarMenus)
#include "tst_calendar_menus.moc"
