/*
 * Checks the geometry, colours and pointer behaviour of the menu widgets: the card, the drawer,
 * the rows, the Cancel and OK row, the separators and the titles. The tests build a widget under a
 * ThemeFixture, size it by hand, then read its layout, grab its pixels or click it through
 * WindowPointer. Content with a fixed size hint turns the expected positions into plain sums.
 * Tests that switch the mode of a living widget first register its window with ThemeManager and
 * then wait for the change to arrive. The process-wide state is reset between runs, so the order
 * of the tests does not matter.
 */
#include "widgets/controllers/menu_controller.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/menu/menu.h"
#include "widgets/general/menu/menu_cancel_save.h"
#include "widgets/general/menu/menu_child_row.h"
#include "widgets/general/menu/menu_icon_row.h"
#include "widgets/general/menu/menu_icon_row_value.h"
#include "widgets/general/menu/menu_section_title.h"
#include "widgets/general/menu/menu_seperator.h"
#include "widgets/general/menu/menu_seperator_vertical.h"
#include "widgets/general/menu/right_menu.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/theme_manager.h"
#include "widgets/view/provider.h"

#include <QGraphicsOpacityEffect>

#include <QTest>

#include "support/process_state.h"
#include "support/theme_fixture.h"
#include "support/window_pointer.h"
#include "test_registry.h"

namespace {

// Content of a known size.
class MenuContentBox : public QWidget
{
public:
    explicit MenuContentBox(QSize hint) : m_hint(hint) {}
    // The menu's own size hint is built up from this one, so a hint of 200 by 100 appears
    // unchanged in the expected totals.
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, and QFETCH must ask for a column by the name and type given there.
class TestMenus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after a test function and after a single data row too, even when a failed
    // QCOMPARE has left the test early.
    void cleanup() { ProcessState::reset(); }

    // With the pill shown, the expected top follows max(0, 58 - top padding): 58 - 12 = 46, 58 -
    // 60 falls below zero and gives 0, and 58 - 0 = 58. The other three sides pass through
    // unchanged, and without a pill the top does as well.
    void theCardMakesRoomForItsClosePill_data()
    {
        QTest::addColumn<QMargins>("padding");
        QTest::addColumn<bool>("showClose");
        QTest::addColumn<QMargins>("effective");

        QTest::newRow("plain") << QMargins(12, 12, 12, 12) << false << QMargins(12, 12, 12, 12);
        QTest::newRow("close pill over padding 12")
            << QMargins(12, 12, 12, 12) << true << QMargins(12, 46, 12, 12);
        QTest::newRow("close pill over padding 60")
            << QMargins(8, 60, 8, 4) << true << QMargins(8, 0, 8, 4);
        QTest::newRow("close pill over no padding") << QMargins() << true << QMargins(0, 58, 0, 0);
    }

    // Tests the padding twice, first as the result of effectivePadding() and then as a menu lays
    // it out, so a menu that stopped using the function would fail the second half.
    void theCardMakesRoomForItsClosePill()
    {
        QFETCH(QMargins, padding);
        QFETCH(bool, showClose);
        QFETCH(QMargins, effective);
        QCOMPARE(Menu::effectivePadding(padding, showClose), effective);

        ThemeFixture themes;
        auto *content = new MenuContentBox({200, 100});
        Menu menu(content, padding, showClose);
        menu.resize(menu.sizeHint());
        // The menu is not shown here, and a hidden widget's layout waits for a show or an explicit
        // activation. Without this call the content would still have its default geometry.
        menu.layout()->activate();
        // Outside the content: the padding, the card's border (3) and the shadow's margin (4).
        const int frame = Menu::outerMargin + 3;
        // The frame is 4 + 3 = 7, so the plain row expects the content at 7 + 12 = 19 from both
        // edges.
        QCOMPARE(content->geometry().topLeft(),
                 QPoint(frame + effective.left(), frame + effective.top()));
        // The plain row gives 200 + 14 + 24 = 238 by 100 + 14 + 24 = 138. With the pill over a
        // padding of 12 the height becomes 100 + 14 + 46 + 12 = 172.
        QCOMPARE(menu.sizeHint(), QSize(200 + 2 * frame + effective.left() + effective.right(),
                                        100 + 2 * frame + effective.top() + effective.bottom()));
        // The margin is written as a number here, not as Menu::outerMargin, so a change of that
        // constant is noticed.
        QCOMPARE(menu.cardRect(), menu.rect().adjusted(4, 4, -4, -4));
    }

    // The expected fills are read from the two themes, so the test checks which theme the card
    // uses and not the exact shade.
    void theCardIsWhiteOrDarkGrey_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QRgb>("fill");
        QTest::newRow("light") << false << CorvaneTheme::light().color(ColorRole::menuCard).rgba();
        QTest::newRow("dark") << true << CorvaneTheme::dark().color(ColorRole::menuCard).rgba();
    }

    void theCardIsWhiteOrDarkGrey()
    {
        QFETCH(bool, dark);
        QFETCH(QRgb, fill);
        ThemeFixture themes;
        // The mode is set before the menu exists, so the menu is built in the right theme and
        // nothing has to be waited for.
        themes.setDark(dark);
        Menu menu(new MenuContentBox({160, 80}));
        menu.resize(menu.sizeHint());
        // grab() renders the widget without a window, so this test never shows the menu.
        const QImage picture = menu.grab().toImage();
        // The content box paints nothing of its own, so the pixel at the centre is the card's
        // fill. One pixel in from the left edge lies inside the border, which is 3 wide.
        const QRect card = menu.cardRect();
        QCOMPARE(picture.pixel(card.center()), fill);
        // The standard border runs round the card, the same blue in both modes.
        QCOMPARE(picture.pixel(card.left() + 1, card.center().y()),
                 CorvaneColors::fixed(ColorRole::brandBlue).rgba());
    }

    void theDrawerShowsItsViewsInATranslucentTheme()
    {
        ThemeFixture themes;
        QWidget page;
        page.resize(600, 500);
        QList<QColor> canvases;
        int builds = 0;
        // The drawer calls this builder again when the mode changes, so it must return new widgets
        // on each call. The captured locals count the calls and keep the theme colour seen by
        // each.
        auto *drawer = new RightMenu(
            [&](QWidget *context, const ThemeData &theme) {
                ++builds;
                canvases.append(theme.color(ColorRole::canvas));
                Q_UNUSED(context);
                return QList<QWidget *>{new MenuSectionTitle(QStringLiteral("Calendar")),
                                        new MenuContentBox({120, 30})};
            },
            320, &page);
        // 280 + 320 = 600 puts the drawer flush with the right edge of the page.
        drawer->setGeometry(280, 0, 320, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(builds, 1);
        QCOMPARE(drawer->width(), 320);
        QCOMPARE(canvases.last().alpha(), 238);
        // QColor::rgb() reports an opaque alpha, so this compares the colour channels alone; the
        // translucency is covered by the check on alpha().
        QCOMPARE(canvases.last().rgb(), CorvaneTheme::light().color(ColorRole::canvas).rgb());
        // Compares addresses: a view inside the drawer must resolve to the drawer's own theme
        // object, not to an equal copy or the window's theme.
        QCOMPARE(&CorvaneTheme::of(drawer->views().first()), &drawer->theme());
        // Left-aligned below 8 of padding, 12 from the left.
        QWidget *title = drawer->views().first();
        QCOMPARE(title->mapTo(drawer, QPoint(0, 0)), QPoint(12, 8));

        // Switching the mode builds the drawer's views again in the dark theme.
        ThemeManager::instance().addWindow(&page);
        themes.setDark(true);
        // Waits, as the rebuild may only come with the event loop. The count must be exactly 2:
        // one build for the first showing and one for the switch.
        QTRY_COMPARE(builds, 2);
        QCOMPARE(canvases.last().rgb(), CorvaneTheme::dark().color(ColorRole::canvas).rgb());
        QCOMPARE(canvases.last().alpha(), 238);
    }

    void cancelAndOkCallTheirActions()
    {
        ThemeFixture themes;
        int cancels = 0;
        int oks = 0;
        MenuCancelSave row([&] { ++cancels; }, [&] { ++oks; });
        row.resize(400, row.sizeHint().height());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        const QRect ok = row.okButton()->geometry();
        const QRect cancel = row.cancelButton()->geometry();
        // QRect::right() is left + width - 1, so a button ending 12 before the edge of a 400 wide
        // row has right() 387.
        QCOMPARE(ok.right(), 400 - 12 - 1);
        // Taking one off the difference leaves the count of pixels strictly between the two
        // buttons.
        QCOMPARE(ok.left() - cancel.right() - 1, 12);
        QCOMPARE(row.cancelButton()->findChild<StyledText *>()->text(), QStringLiteral("Cancel"));
        QCOMPARE(row.okButton()->label()->text(), QStringLiteral("OK"));

        // The clicks go to the row at the buttons' centres, not to the buttons themselves, so they
        // also show that nothing covers the buttons.
        WindowPointer::click(&row, cancel.center());
        QCOMPARE(cancels, 1);
        WindowPointer::click(&row, ok.center());
        QCOMPARE(oks, 1);
    }

    void theClosePillSitsInTheCornerAndClosesTheMenu()
    {
        ThemeFixture themes;
        MMenuController controller;
        controller.setValue(MenuType::avatar);
        QWidget host;
        // The controller is provided on the host before the menu is created beneath it, which is
        // how the pill reaches the value it has to change.
        Provider::provide(&host, &controller);
        auto *menu = new Menu(new MenuContentBox({200, 100}), Menu::defaultPadding(), true, &host);
        menu->resize(menu->sizeHint());
        host.resize(menu->size());
        QVERIFY(menu->showClose());
        // This point lies in the margin of 4 outside the card. The value is still avatar
        // afterwards, so a click off the pill does not close the menu.
        WindowPointer::click(&host, {0, 0});
        QWidget *pill = menu->closePill();
        QVERIFY(pill);
        const QRect card = menu->cardRect();
        // right() + 1 is the edge just past the card. For a card with right() at 233 that is 234,
        // and the pill starts at 234 - 12 - 40 = 182.
        QCOMPARE(pill->geometry(), QRect(card.right() + 1 - 12 - 40, card.top() + 12, 40, 40));
        QCOMPARE(controller.value(), MenuType::avatar);
        WindowPointer::click(&host, pill->geometry().center());
        QCOMPARE(controller.value(), MenuType::none);
    }

    // Whether a row taps depends on its having an action, not on its state: the disabled rows
    // still tap and only fade, to 0.6 for an icon row and 0.3 for a value row.
    void menuRowsTapByActionAndFadeWhenDisabled_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("stateIndex"); // a PillBoxState
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<QRgb>("fill");
        QTest::addColumn<double>("opacity");

        const QRgb on = CorvaneColors::fixed(ColorRole::menuRowOn).rgba();
        // Zero is fully transparent, the background expected of rows that are not on.
        const QRgb none = 0;
        QTest::newRow("icon row off") << "icon" << int(PillBoxState::off) << true << none << 1.0;
        QTest::newRow("icon row on") << "icon" << int(PillBoxState::on) << true << on << 1.0;
        QTest::newRow("icon row disabled still taps")
            << "icon" << int(PillBoxState::disabled) << true << none << 0.6;
        QTest::newRow("icon row on without action")
            << "icon" << int(PillBoxState::on) << false << on << 1.0;
        QTest::newRow("value row on") << "value" << int(PillBoxState::on) << true << on << 1.0;
        QTest::newRow("value row disabled still reports")
            << "value" << int(PillBoxState::disabled) << true << none << 0.3;
        QTest::newRow("value row without change action")
            << "value" << int(PillBoxState::off) << false << none << 1.0;
    }

    void menuRowsTapByActionAndFadeWhenDisabled()
    {
        QFETCH(QString, kind);
        QFETCH(int, stateIndex);
        const auto state = PillBoxState(stateIndex);
        QFETCH(bool, withAction);
        QFETCH(QRgb, fill);
        QFETCH(double, opacity);

        ThemeFixture themes;
        int taps = 0;
        QList<int> reported;
        MenuIconRow *row = nullptr;
        auto *picture = new SvgPictureView(IconsWidgets::close().svg());
        if (kind == QLatin1String("icon")) {
            row = new MenuIconRow(
                picture, QStringLiteral("Sign out"),
                withAction ? MenuIconRow::Action([&] { ++taps; }) : MenuIconRow::Action(), state);
        } else {
            // Left empty when the table asks for no action; the value row must then be neither
            // tappable nor reporting.
            std::function<void(const int &)> onChange;
            if (withAction)
                onChange = [&](const int &value) { reported.append(value); };
            auto *valueRow =
                new MenuIconRowValue(picture, QStringLiteral("Week"), onChange, 7, state);
            QCOMPARE(valueRow->value<int>(), 7);
            row = valueRow;
        }
        // The row has no parent, so this pointer deletes it, also when a check below returns
        // early. It is declared after the counters and so destroyed before them, while the
        // callbacks still refer to them.
        std::unique_ptr<MenuIconRow> owner(row);
        row->resize(300, row->sizeHint().height());
        row->show();
        QVERIFY(QTest::qWaitForWindowExposed(row));

        QCOMPARE(row->tappable(), withAction);
        QCOMPARE(row->backgroundColor().rgba(), fill);
        QCOMPARE(row->rowOpacity(), opacity);
        // A row at full opacity may carry no effect at all; the cast then gives null and counts as
        // 1.0.
        auto *fade = qobject_cast<QGraphicsOpacityEffect *>(row->graphicsEffect());
        QCOMPARE(fade ? fade->opacity() : 1.0, opacity);
        // The picture sits in its 24 box, the text 12 after it, inside 12 by 6.
        QCOMPARE(row->picture()->parentWidget()->size(), QSize(24, 24));
        QCOMPARE(row->picture()->parentWidget()->mapTo(row, QPoint(0, 0)).x(), 12);
        // 12 + 24 + 12 = 48: the padding, the picture box and the gap.
        QCOMPARE(row->label()->mapTo(row, QPoint(0, 0)).x(), 12 + 24 + 12);
        QCOMPARE(row->label()->resolvedStyle().fontSize, std::optional(17.0));
        QCOMPARE(*row->label()->resolvedStyle().color,
                 CorvaneTheme::light().color(ColorRole::menuRowText));

        // Half way along the 300 wide row, well clear of the picture, so the whole row has to
        // respond and not just its icon.
        WindowPointer::click(row, {150, row->height() / 2});
        if (kind == QLatin1String("icon"))
            QTRY_COMPARE(taps, withAction ? 1 : 0);
        else
            QTRY_COMPARE(reported, withAction ? QList<int>{7} : QList<int>{});
    }

    void menuRowTextFollowsTheMode()
    {
        ThemeFixture themes;
        MenuIconRow row(nullptr, QStringLiteral("Help"), {}, PillBoxState::off);
        ThemeManager::instance().addWindow(&row);
        // The row is never shown, so it is polished by hand before its resolved style is read. The
        // null picture leaves the text as the only thing under test.
        row.ensurePolished();
        QCOMPARE(*row.label()->resolvedStyle().color,
                 CorvaneTheme::light().color(ColorRole::menuRowText));
        themes.setDark(true);
        QTRY_COMPARE(*row.label()->resolvedStyle().color,
                     CorvaneTheme::dark().color(ColorRole::menuRowText));
    }

    void aChildRowGivesItsViewTheRestOfTheWidth()
    {
        ThemeFixture themes;
        auto *view = new QWidget;
        MenuChildRow row(new QWidget, view);
        row.resize(300, 40);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QVERIFY(!row.tappable());
        QCOMPARE(view->mapTo(&row, QPoint(0, 0)).x(), 12 + 24 + 12);
        // 300 - 12 - 24 - 12 - 12 = 240: what remains after both paddings, the leading box and the
        // gap. The empty leading widget still takes its 24.
        QCOMPARE(view->width(), 300 - 12 - 24 - 12 - 12);
    }

    void separatorsAndTitlesKeepTheirRoom()
    {
        ThemeFixture themes;
        MenuSeperator line;
        QCOMPARE(line.margin(), QMarginsF(0, 6, 0, 6));
        MenuSeperatorVertical upright;
        QCOMPARE(upright.sizeHint().width(), 13);
        MenuSectionTitle title(QStringLiteral("Display"));
        title.ensurePolished();
        QCOMPARE(title.margin(), QMargins(0, 6, 0, 6));
        QCOMPARE(title.label()->resolvedStyle().fontSize, std::optional(20.4));
        QCOMPARE(title.label()->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    }
};

// A class with Q_OBJECT declared in a .cpp needs its moc output included in the same file, or the
// program does not link.
CORVANE_TEST_MAIN(TestMenus)
#include "tst_menus.moc"
