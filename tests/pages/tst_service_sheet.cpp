/*
 * Checks the layout, badges and taps of the section grid. The layout tests feed ServiceSheetCalc a
 * made-up label measure, so the expected columns and sizes don't depend on installed fonts, and
 * then build real icons from the result. Counts set on a service have to reach an icon already on
 * the screen. The tap tests put recorders in place of the navigator and the link opener, and read
 * what open() did from them. Settings and services are shared by the whole process, so cleanup()
 * puts them back after each row.
 */
#include "framework/log.h"
#include "framework/navigator.h"
#include "pages/parts/count_badge.h"
#include "pages/parts/service_icon.h"
#include "pages/parts/service_icons.h"
#include "pages/parts/service_sheet_calc.h"
#include "support/process_state.h"
#include "support/recording_navigator.h"
#include "support/recording_url_opener.h"
#include "support/session_fixture.h"
#include "utils/corvane/services/basic_service.h"
#include "utils/corvane/services/service_extras.h"
#include "utils/corvane/services/services.h"
#include "utils/settings/settings.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/view/provider.h"

#include <QTest>

#include "test_registry.h"

namespace {

// Labels whose widest is 80 wide (and 19 high) at 13.6 points, shrinking with the size.
QSizeF sheetLabels80(double fontSize, double textScale)
{
    // At 10 points and scale 1 this gives 80 * 10 / 13.6 = 58.8 wide. The height stays 19 at every
    // size, which is why columns() can add a plain 19 to the cell height.
    return QSizeF(80 * fontSize / ServiceSheetCalc::labelFontSize * textScale, 19);
}

} // namespace

// The section grid's geometry, its badges and what a section's icon does when tapped.
class TestServiceSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup()
    {
        // Set back here rather than at the end of the test that turns it on, because a failing
        // QVERIFY returns at once while cleanup() still runs. greyedTapOpensTheWebPage() needs it
        // off.
        Settings::instance().setEnableAllServices(false);
        ProcessState::reset();
    }

    void columns_data()
    {
        // Whole slots give the first count: 788 / 92 is 8, and an even count drops to the odd one
        // below, 7. Fewer than 5 are raised to 5, and the labels then shrink to the largest whole
        // point size that fits the column less 2.
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("iconSize");
        QTest::addColumn<double>("fontSize");
        // The slot of a label 80 wide is 92.
        QTest::newRow("788: 8 become 7") << 788.0 << 7 << 80.0 << 13.6;
        QTest::newRow("600: 6 become 5") << 600.0 << 5 << 80.0 << 13.6;
        // Exactly five slots, 5 * 92 = 460: a slot that just fits counts, and 5 is already odd.
        QTest::newRow("460: 5 stay") << 460.0 << 5 << 80.0 << 13.6;
        // 2 columns become 5 with pictures of W/5 - 12, the labels shrink to fit 40 - 2.
        QTest::newRow("200: 2 become 5") << 200.0 << 5 << 80.0 * 6 / 13.6 << 6.0;
        // 3 become 5, W/5 = 60 gives 48; 10 points are 58.8 wide, 9 fit in 58.
        QTest::newRow("300: shrinking") << 300.0 << 5 << 80.0 * 9 / 13.6 << 9.0;
        // W/5 of 62 or more keeps the picture at 50; the labels, 11 points here, widen it.
        QTest::newRow("350: 3 become 5, 70 wide") << 350.0 << 5 << 80.0 * 11 / 13.6 << 11.0;
        // No room at all: the size stops at the floor of one point.
        QTest::newRow("10: floor") << 10.0 << 5 << 80.0 / 13.6 << 1.0;
    }
    void columns()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(double, iconSize);
        QFETCH(double, fontSize);
        const ServiceSheetCalc calc =
            ServiceSheetCalc::compute(QSizeF(width, 600), 1, sheetLabels80);
        QCOMPARE(calc.columns, columns);
        QCOMPARE(calc.columns % 2, 1);
        QVERIFY(qAbs(calc.iconSize - iconSize) < 1e-9);
        QCOMPARE(calc.fontSize, fontSize);
        // The columns share the whole width with nothing left over: 788 / 7 is about 112.6 each.
        QVERIFY(qAbs(calc.cellSize.width() - width / columns) < 1e-9);
        // Picture, a gap of 4 and the label: 80 + 4 + 19 = 103 for the unshrunk rows.
        QVERIFY(qAbs(calc.cellSize.height() - (calc.iconSize + 4 + 19)) < 1e-9);
    }

    // Width 200 is a case where the labels must shrink, so computing it writes the note. The
    // second call with the same size and scale has to come from the cache and write nothing more.
    void shrinkingWritesTheNoteOnlyWhenComputed()
    {
        QStringList notes;
        Log::setNoteSink([&notes](const QString &text) { notes.append(text); });
        const ServiceSheetCalc &first = ServiceSheetCalc::safe(QSizeF(200, 500), 1);
        const qsizetype kept = ServiceSheetCalc::cacheSize();
        const ServiceSheetCalc &again = ServiceSheetCalc::safe(QSizeF(200, 500), 1);
        // The sink holds a reference to the local list, so it is taken off before the first check
        // that could leave the function.
        Log::setNoteSink({});
        // Comparing addresses shows that the stored entry itself came back, not an equal one
        // computed again.
        QCOMPARE(&again, &first);
        QCOMPARE(ServiceSheetCalc::cacheSize(), kept);
        QCOMPARE(notes.filter(QStringLiteral("Warning: Icon across font size set to ")).size(), 1);
        // Another scale is another geometry.
        QVERIFY(&ServiceSheetCalc::safe(QSizeF(200, 500), 1.5) != &first);
    }

    // A zero or negative width yields the one shared empty result and adds no cache entry.
    void noRoomComputesNothing()
    {
        const qsizetype kept = ServiceSheetCalc::cacheSize();
        for (double width : {0.0, -40.0}) {
            const ServiceSheetCalc &calc = ServiceSheetCalc::safe(QSizeF(width, 500), 1);
            QCOMPARE(&calc, &ServiceSheetCalc::empty());
            // No cells: an empty size, which an icon made then can take.
            QCOMPARE(calc.cellSize, QSizeF(0, 0));
        }
        QCOMPARE(ServiceSheetCalc::cacheSize(), kept);
    }

    void badgeTexts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("7") << 7 << QStringLiteral("7");
        QTest::newRow("99") << 99 << QStringLiteral("99");
        // 99 is the last count written out; from 100 on the text stays the same.
        QTest::newRow("100") << 100 << QStringLiteral("99+");
        QTest::newRow("2500") << 2500 << QStringLiteral("99+");
    }
    void badgeTexts()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(CountBadge::text(count), text);
    }

    void gridRows_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("lastRowCount");
        // The 14 icons fill two rows of 7, or with 5 columns three rows of 5, 5 and 4.
        QTest::newRow("7 columns") << 788.0 << 2 << 7;
        QTest::newRow("5 columns") << 300.0 << 3 << 4;
    }
    void gridRows()
    {
        QFETCH(double, width);
        QFETCH(int, rows);
        QFETCH(int, lastRowCount);
        ServiceSheetCalc calc = ServiceSheetCalc::compute(QSizeF(width, 600), 1, sheetLabels80);
        ServiceIcons grid(calc);
        grid.resize(grid.sizeHint());
        grid.show();
        QTRY_COMPARE(grid.icons().size(), qsizetype(14));
        QCOMPARE(grid.rows(), rows);
        // Icons of one row share their top edge, so those level with the last icon make up the
        // last row.
        const int lastTop = grid.icons().last()->y();
        int inLastRow = 0;
        for (ServiceIcon *icon : grid.icons())
            inLastRow += icon->y() == lastTop ? 1 : 0;
        QCOMPARE(inLastRow, lastRowCount);
        // The last row starts at the left.
        QCOMPARE(grid.icons()[(rows - 1) * calc.columns]->x(), grid.icons().first()->x());
        // The current section's icon is the active one.
        const ServiceType current = Services::instance().current();
        for (ServiceIcon *icon : grid.icons())
            QCOMPARE(icon->iconState() == ServiceIconState::active, icon->section() == current);
    }

    void badgesFollowTheService_data()
    {
        QTest::addColumn<int>("orange");
        QTest::addColumn<int>("red");
        QTest::addColumn<QString>("orangeText");
        QTest::addColumn<QString>("redText");
        QTest::newRow("red only") << 0 << 3 << QString() << QStringLiteral("3");
        QTest::newRow("orange only") << 2 << 0 << QStringLiteral("2") << QString();
        QTest::newRow("both") << 4 << 150 << QStringLiteral("4") << QStringLiteral("99+");
    }
    void badgesFollowTheService()
    {
        QFETCH(int, orange);
        QFETCH(int, red);
        QFETCH(QString, orangeText);
        QFETCH(QString, redText);
        auto *service = qobject_cast<BasicService *>(ServiceExtras::service(ServiceType::wikis));
        QVERIFY(service);
        ServiceIcon icon(ServiceSheetCalc::compute(QSizeF(788, 600), 1, sheetLabels80),
                         ServiceIconState::off, ServiceType::wikis);
        icon.show();
        // Set after the icon is shown, so the texts can only come right if the icon follows later
        // changes.
        service->setOrangeCount(orange);
        service->setRedCount(red);
        QTRY_COMPARE(icon.orangeText(), orangeText);
        QTRY_COMPARE(icon.redText(), redText);
        // The service isn't this test's own, so its counts go back to zero.
        service->setOrangeCount(0);
        service->setRedCount(0);
        QTRY_COMPARE(icon.redText(), QString());
    }

    // The current section's underline stands out on the overlay's blue: it is drawn in the
    // label's colour, not in the brand blue of the ground.
    void currentSectionUnderlineShowsOnTheOverlay()
    {
        ServiceIcon icon(ServiceSheetCalc::compute(QSizeF(788, 600), 1, sheetLabels80),
                         ServiceIconState::active, ServiceType::wikis);
        icon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&icon));
        const QColor label = CorvaneTheme::of(&icon).color(ColorRole::servicesLabel);
        // With equal colours the pixel check below could not tell the line from the ground.
        QVERIFY(label != CorvaneTheme::of(&icon).color(ColorRole::servicesOverlay));
        const QColor ground = CorvaneTheme::of(&icon).color(ColorRole::servicesOverlay);
        // The middle of the row just above the bottom edge, drawn on the overlay's ground.
        const auto underline = [&icon, ground] {
            QImage image(icon.size(), QImage::Format_ARGB32);
            image.fill(ground);
            // DrawChildren alone leaves out the window background, which would otherwise paint
            // over the ground filled in above.
            icon.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image.pixelColor(image.width() / 2, image.height() - 2).rgb();
        };
        // As light as the label (white, smoothed at the line's edge), not the ground's blue.
        QTRY_VERIFY2(qGray(underline()) > 200, qPrintable(QColor(underline()).name()));
        QVERIFY(qGray(label.rgb()) > 200);
    }

    void tapOpensTheSectionInTheClient()
    {
        auto navigator = RecordingNavigator::install();
        Settings::instance().setEnableAllServices(true);
        RollupController rollup;
        QWidget bar;
        bar.setFixedHeight(58);
        rollup.setFilterBar(&bar);
        // Declared after the controller and the bar, so the page, and the icon it owns, are
        // destroyed before them.
        QWidget page;
        Provider::provide<RollupController>(&page, &rollup);
        // Rolls the bars up a little, so that the offset of 0 checked after the tap is a real
        // change.
        rollup.onMove(true, -20);
        QVERIFY(rollup.offset() > 0);
        Services::instance().setShowServices(true);
        auto *icon = new ServiceIcon(ServiceSheetCalc::compute(QSizeF(788, 600), 1, sheetLabels80),
                                     ServiceIconState::off, ServiceType::wikis, &page);
        page.show();
        // open() takes another path while the icon is switched off, so the setting has to have
        // reached it first.
        QTRY_VERIFY(!icon->switchedOff());
        QStringList notes;
        Log::setNoteSink([&notes](const QString &text) { notes.append(text); });
        icon->open();
        Log::setNoteSink({});
        QCOMPARE(rollup.offset(), 0.0);
        QVERIFY(!Services::instance().showServices());
        QVERIFY(notes.contains(QStringLiteral("Replace route: /wikis")));
        QCOMPARE(navigator->replacedTop.size(), 1);
        QCOMPARE(navigator->replacedTop.first().path, QStringLiteral("/wikis"));
    }

    void greyedTapOpensTheWebPage()
    {
        auto navigator = RecordingNavigator::install();
        auto opener = RecordingUrlOpener::install();
        Services::instance().setShowServices(true);
        ServiceIcon icon(ServiceSheetCalc::compute(QSizeF(788, 600), 1, sheetLabels80),
                         ServiceIconState::off, ServiceType::wikis);
        icon.show();
        // With the setting left off the wikis icon is greyed, and open() hands a web address to
        // the opener instead of replacing the route.
        QTRY_VERIFY(icon.switchedOff());
        icon.open();
        QTRY_COMPARE(opener->opened.size(), 1);
        QVERIFY(opener->opened.first().toString(QUrl::FullyDecoded).contains("vwiki"));
        // The overlay stays; nothing navigates.
        QVERIFY(Services::instance().showServices());
        QVERIFY(navigator->replacedTop.isEmpty());
    }

    // Calls the refresh directly, without a window or mouse events, and knows it by the note that
    // names the section.
    void doubleTapRefreshesTheService()
    {
        ServiceIcon icon(ServiceSheetCalc::compute(QSizeF(788, 600), 1, sheetLabels80),
                         ServiceIconState::off, ServiceType::files);
        QStringList notes;
        Log::setNoteSink([&notes](const QString &text) { notes.append(text); });
        icon.refreshService();
        Log::setNoteSink({});
        QVERIFY(notes.contains(QStringLiteral("Service \"Files\" double clicked")));
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output included below must come after its
// definition.
CORVANE_TEST_MAIN(TestServiceSheet)
#include "tst_service_sheet.moc"
