/*
 * Checks the display-scale page from its pure arithmetic up to its widgets. The data-driven tests
 * pin the relation scale × 160 = DPI and DPI × pixel ratio = PPI, on which the later expectations
 * rest. The page tests then change the scale by buttons, wheel, drag and menu, and compare the
 * page, the picture's transformation and the state shared between pages. That shared state and the
 * stored "cScale" outlive a page, so both are cleared around each test.
 */
#include "framework/log.h"
#include "pages/settings/scale_math.h"
#include "pages/settings/scale_page.h"
#include "pages/settings/scale_picture_view.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/menu/right_menu.h"
#include "widgets/theme_manager.h"
#include "widgets/view/provider.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include "test_registry.h"

namespace {

// Sends a wheel turn at the middle of the view; positive notches zoom in. Qt counts 120 units for
// one ordinary notch, so 5 notches make an angle of 600. The event is delivered synchronously,
// which lets callers compare the scale on the very next line, and it can live on the stack because
// sendEvent() does not take ownership.
void scaleWheel(QWidget *view, int notches)
{
    const QPointF at(view->width() / 2.0, view->height() / 2.0);
    QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

} // namespace

// The display-scale page: its arithmetic, the buttons and gestures within the bounds, the side
// menu and what is stored when it closes.
class TestScalePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Settings come first, then the shared view state is put back, so each test and each data row
    // starts from the same scale and offset.
    void init()
    {
        SessionFixture::provideSettings();
        ScalePage::resetShared();
    }
    void cleanup()
    {
        // Pages store their scale when they close, so the key is removed here, after the test's
        // pages are gone and before the process state is reset.
        Settings::instance().prefs()->remove(QStringLiteral("cScale"));
        ScalePage::resetShared();
        ProcessState::reset();
    }

    // The view width is the width divided by the ratio, as in 1920 / 1.25 = 1536. Inches are
    // pixels divided by PPI, and the diagonal follows from Pythagoras.
    void arithmetic_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("viewWidth");
        QTest::addColumn<QString>("strip");
        QTest::addColumn<QString>("inches");
        QTest::addColumn<QString>("diagonal");
        QTest::addColumn<double>("menuWidth");
        // 0.6 × 160 = 96 DPI and 96 × 1.25 = 120 PPI; 1920 / 120 = 16 and 1080 / 120 = 9 inches.
        // The diagonal is the root of 337, about 18.36, shown as 18.4.
        QTest::newRow("0.6 at 1.25")
            << 0.6 << 1.25 << 1920.0 << 1080.0 << 1536.0 << "PPI: 120  DPI: 96  Scale: 0.6"
            << "16\" x 9\""
            << "18.4\"" << 300.0;
        QTest::newRow("PPI 96") << 0.6 << 1.0 << 1920.0 << 1080.0 << 1920.0
                                << "PPI: 96  DPI: 96  Scale: 0.6"
                                << "20\" x 11.25\""
                                << "22.9\"" << 300.0;
        // 1.25 × 160 × 2 = 400 PPI. The diagonal is about 11.01 inches and is shown as 11, without
        // a trailing ".0". The menu is wider here than at the lower densities.
        QTest::newRow("PPI 400") << 1.25 << 2.0 << 3840.0 << 2160.0 << 1920.0
                                 << "PPI: 400  DPI: 200  Scale: 1.25"
                                 << "9.6\" x 5.4\""
                                 << "11\"" << 450.0;
        // Same density as the row above, which would give a menu of 450, but the view is only 400
        // wide and caps it.
        QTest::newRow("narrow view")
            << 1.25 << 2.0 << 800.0 << 600.0 << 400.0 << "PPI: 400  DPI: 200  Scale: 1.25"
            << "2\" x 1.5\""
            << "2.5\"" << 400.0;
        // 0.65625 × 160 is exactly 105. The strip cuts the scale to three decimals, the sides 1000
        // / 105 = 9.5238 to two, and the diagonal 13.47 to one.
        QTest::newRow("three decimals")
            << 0.65625 << 1.0 << 1000.0 << 1000.0 << 1000.0 << "PPI: 105  DPI: 105  Scale: 0.656"
            << "9.52\" x 9.52\""
            << "13.5\"" << 300.0;
    }
    void arithmetic()
    {
        QFETCH(double, scale);
        QFETCH(double, ratio);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, viewWidth);
        QFETCH(QString, strip);
        QFETCH(QString, inches);
        QFETCH(QString, diagonal);
        QFETCH(double, menuWidth);
        // The values are chained as on the page: PPI is computed from DPI, and the texts and the
        // menu width from PPI, so an error in dpi() shows in all the later comparisons.
        const double dpi = ScaleMath::dpi(scale);
        const double ppi = ScaleMath::ppi(dpi, ratio);
        QCOMPARE(ScaleMath::stripText(ppi, dpi, scale), strip);
        QCOMPARE(ScaleMath::inchesText(width, height, ppi), inches);
        QCOMPARE(ScaleMath::diagonalText(width, height, ppi), diagonal);
        QCOMPARE(ScaleMath::menuWidth(ppi, viewWidth), menuWidth);
    }

    // A DPI is turned into a scale by dividing by 160, then held between 0.25 and 2.0. 321 would
    // give 2.00625 and 39 would give 0.24375, so both end on the nearest bound.
    void bounds_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("scale");
        QTest::newRow("inside") << 96.0 << 0.6;
        QTest::newRow("top") << 320.0 << 2.0;
        QTest::newRow("above") << 321.0 << 2.0;
        QTest::newRow("bottom") << 40.0 << 0.25;
        QTest::newRow("below") << 39.0 << 0.25;
    }
    void bounds()
    {
        QFETCH(double, dpi);
        QFETCH(double, scale);
        QCOMPARE(ScaleMath::scaleOfDpi(dpi), scale);
    }

    // The page is light whatever the mode.
    void alwaysLight()
    {
        ThemeFixture themes;
        themes.setDark(true);
        Provider::provideRoot(&themes.settings());
        ScalePage page;
        page.show();
        // Confirms that dark mode is really on; without it the light theme below would prove
        // nothing.
        QVERIFY(ThemeManager::instance().isDarkMode());
        // Addresses are compared, so the widgets must resolve to the light theme object itself and
        // not to one that merely looks equal.
        QCOMPARE(&CorvaneTheme::of(page.pictureView()), &CorvaneTheme::light());
        QCOMPARE(&CorvaneTheme::of(page.frame()->topBar()), &CorvaneTheme::light());
    }

    // The strip follows the stored scale and the screen's pixel ratio.
    void stripAtRatio()
    {
        Settings::instance().setScale(0.6);
        ScalePage page;
        // The override replaces the screen's own ratio, so the expected 96 × 1.25 = 120 PPI holds
        // on any machine.
        page.setDevicePixelRatioOverride(1.25);
        page.show();
        auto *strip = page.findChild<QLabel *>(QStringLiteral("scaleStrip"));
        QVERIFY(strip);
        QCOMPARE(strip->text(), QString("PPI: 120  DPI: 96  Scale: 0.6"));
    }

    // Plus at DPI 320 and minus at DPI 40 change nothing; inside they step one DPI.
    void plusAndMinus()
    {
        Settings::instance().setScale(2.0);
        ScalePage page;
        page.resize(800, 600);
        page.show();
        QCOMPARE(page.xdpi(), 320.0);
        // The transformation is kept as well as the scale, because a refused step must not move or
        // zoom the picture either.
        const QTransform before = page.pictureView()->transformation();
        QTest::mouseClick(page.plusButton(), Qt::LeftButton);
        QCOMPARE(page.scale(), 2.0);
        QCOMPARE(page.pictureView()->transformation(), before);
        QTest::mouseClick(page.minusButton(), Qt::LeftButton);
        // One step is one DPI, not a fixed scale amount: 320 becomes 319, a scale of 1.99375.
        QCOMPARE(page.xdpi(), 319.0);

        // Scale 0.25 is 40 DPI, the lower bound, so minus is refused and plus leads to 41.
        page.setScale(0.25);
        QTest::mouseClick(page.minusButton(), Qt::LeftButton);
        QCOMPARE(page.scale(), 0.25);
        QTest::mouseClick(page.plusButton(), Qt::LeftButton);
        QCOMPARE(page.xdpi(), 41.0);
        QVERIFY(page.stripText().contains(QStringLiteral("DPI: 41")));
    }

    // A wheel zoom ends at most at 2.0; the lock stops drags and zooms but not the buttons.
    void gestures()
    {
        Settings::instance().setScale(1.9);
        ScalePage page;
        page.resize(800, 600);
        page.show();
        QTRY_VERIFY(page.isShown());
        ScalePictureView *view = page.pictureView();
        QTRY_VERIFY(view->isVisible());
        // Starting at 1.9, five notches would go past the limit; the page and the picture's
        // horizontal factor must both stop at exactly 2.0.
        scaleWheel(view, 5);
        QCOMPARE(page.scale(), 2.0);
        QCOMPARE(view->transformation().m11(), 2.0);

        scaleWheel(view, -1);
        QVERIFY(page.scale() < 2.0);
        // Remembered for the lock check below, where this scale must survive a wheel turn and a
        // drag.
        const double zoomed = page.scale();

        const QPoint centre = view->rect().center();
        QTest::mousePress(view, Qt::LeftButton, {}, centre);
        QTest::mouseMove(view, centre + QPoint(40, 10));
        QTest::mouseRelease(view, Qt::LeftButton, {}, centre + QPoint(40, 10));
        // The drag offset is written to the shared state as it happens, so it must equal the
        // picture's own offset. Only its being non-zero is required beyond that, not a particular
        // distance.
        QCOMPARE(ScalePage::shared().x, view->transformation().dx());
        QVERIFY(ScalePage::shared().x != 0);

        QTest::mouseClick(page.lockButton(), Qt::LeftButton);
        QVERIFY(page.isLocked());
        QVERIFY(view->isLocked());
        // Taken after locking, so any later difference comes from input that the lock should have
        // stopped.
        const QTransform locked = view->transformation();
        scaleWheel(view, 2);
        QTest::mousePress(view, Qt::LeftButton, {}, centre);
        QTest::mouseMove(view, centre + QPoint(-50, 0));
        QTest::mouseRelease(view, Qt::LeftButton, {}, centre + QPoint(-50, 0));
        QCOMPARE(view->transformation(), locked);
        QCOMPARE(page.scale(), zoomed);
        QTest::mouseClick(page.plusButton(), Qt::LeftButton);
        // The button still steps from the zoomed scale, which need not be a whole DPI; hence the
        // sum instead of a fixed number.
        QCOMPARE(page.xdpi(), ScaleMath::dpi(zoomed) + 1);
    }

    // Closing at the default scale removes "cScale"; another scale is stored.
    void storedOnClose()
    {
        PreferenceStore &prefs = *Settings::instance().prefs();
        // Setting the scale stores it at once, so the key exists and its removal by the first page
        // can be seen.
        Settings::instance().setScale(1.0);
        QCOMPARE(prefs.getDouble(QStringLiteral("cScale")), std::optional<double>(1.0));
        {
            ScalePage page;
            page.setScale(Settings::instance().defaultScale());
        }
        QVERIFY(!prefs.getDouble(QStringLiteral("cScale")));
        {
            ScalePage page;
            page.setXdpi(page.xdpi() + 1);
        }
        // The first page left the default scale, 0.6 or 96 DPI, so one step up stores 97 / 160 =
        // 0.60625.
        QCOMPARE(prefs.getDouble(QStringLiteral("cScale")), std::optional<double>(97.0 / 160));
    }

    // The side menu: its width rule, the statistics, the inch square and "Reset".
    void sideMenu()
    {
        Settings::instance().setScale(0.6);
        ScalePage page;
        page.resize(900, 700);
        // With a ratio of 1.0 the PPI equals the DPI, 96, for which the width rule gives 300.
        page.setDevicePixelRatioOverride(1.0);
        page.show();
        QTRY_VERIFY(page.isShown());
        QVERIFY(page.menuButton()->isVisible());
        QCOMPARE(page.menuButton()->toolTip(), QString("Show Settings menu"));
        page.openSideMenu();
        QVERIFY(page.isSideMenuOpen());
        QCOMPARE(page.sideMenu()->width(), 300);
        auto *square = page.sideMenu()->findChild<QWidget *>(QStringLiteral("oneInchSquare"));
        QTRY_VERIFY(square);
        QVERIFY(page.sideMenu()->findChild<QWidget *>(QStringLiteral("Diagonal")));

        // Offset and scale are both moved away from their defaults, so that "Reset" has to restore
        // each of them and close the menu too.
        ScalePage::shared().x = 30;
        page.setScale(1.5);
        auto *reset = page.sideMenu()->findChild<InkWell *>(QStringLiteral("Reset"));
        QTRY_VERIFY(reset);
        QTest::mouseClick(reset, Qt::LeftButton);
        QCOMPARE(page.scale(), Settings::instance().defaultScale());
        QCOMPARE(ScalePage::shared().x, 0.0);
        QCOMPARE(page.pictureView()->transformation().dx(), 0.0);
        QVERIFY(!page.isSideMenuOpen());
    }

    // The open side menu is built anew as the numbers change: the keyboard focus on one of its
    // rows goes straight to that row of the new menu, not along the page's controls.
    void sideMenuKeepsTheFocusThroughItsBuild()
    {
        ScalePage page;
        page.resize(900, 700);
        page.setDevicePixelRatioOverride(1.0);
        page.show();
        // Qt reports a focus widget only for the active window, so the window is activated and
        // waited for before focus is set.
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTRY_VERIFY(page.isShown());
        page.openSideMenu();
        // A QPointer turns null when its menu is deleted, so the later comparison is valid whether
        // the old menu still exists or not.
        QPointer<RightMenu> before = page.sideMenu();
        InkWell *reset = nullptr;
        // The assignment sits inside the condition so that the row is looked up again on each try,
        // until the menu has built it.
        QTRY_VERIFY((reset = before->findChild<InkWell *>(QStringLiteral("Reset"))));
        QTRY_VERIFY(reset->isVisible());
        reset->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), reset);

        QStringList went;
        // Declared after the list it guards: it is destroyed first and takes the connection with
        // it, so focus changes during teardown cannot reach a dead list.
        QObject watch;
        connect(qApp, &QApplication::focusChanged, &watch,
                [&](QWidget *, QWidget *now) { went.append(now ? now->objectName() : QString()); });
        page.setScale(1.4);
        QTRY_VERIFY(page.sideMenu() != before);
        InkWell *resetAgain = page.sideMenu()->findChild<InkWell *>(QStringLiteral("Reset"));
        QVERIFY(resetAgain);
        QTRY_COMPARE(QApplication::focusWidget(), resetAgain);
        // Nothing but letting go came between.
        QVERIFY2(went.size() <= 2, qPrintable(went.join(QLatin1Char(','))));
    }

    // An asset that cannot be read is an error, and the page stays loading.
    void unreadableAsset()
    {
        QStringList errors;
        Log::setErrorSink([&errors](const QString &error, const QString &) { errors << error; });
        ScalePage::setAssetPath(QStringLiteral("assets/json/no-such-scale.json"));
        {
            // The page is closed before the errors are counted, so exactly one report is expected
            // over its whole life.
            ScalePage page;
            page.show();
            QVERIFY(!page.isShown());
            QVERIFY(!page.menuButton()->isVisible());
        }
        // The sink holds a reference to the local list and must be taken away before that list
        // goes out of scope.
        Log::setErrorSink({});
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains(QStringLiteral("no-such-scale.json")));
    }
};

CORVANE_TEST_MAIN(TestScalePage)
#include "tst_scale_page.moc"
