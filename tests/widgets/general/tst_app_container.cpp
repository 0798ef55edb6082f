/*
 * Shows a real AppContainer in a window and checks its behaviour from outside: geometry, pixels,
 * signals, synthetic input events and the static state the frames share. Most tests build a
 * FrameRig, which provides the settings, creates and shows the frame around a counting page, and
 * settles it. A test then changes a setting or sends an event, settles again and reads the frame.
 * Where timers or the window system are involved, the tests wait with QTRY macros or qWait
 * instead, since settling does not wait for time to pass. Tests of the first rebuild, notification
 * permission and drag counting depend on process-wide state, so cleanup resets it between tests.
 */
#include "framework/frame_callbacks.h"
#include "framework/registry.h"
#include "support/screen_capture.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/notifications.h"
#include "utils/settings/settings.h"
#include "widgets/calendar_theme.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/controllers/menu_overlay.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/general/app_container/app_container_background.h"
#include "widgets/general/app_container/app_container_size.h"
#include "widgets/general/app_container/page_column.h"
#include "widgets/general/app_container/title_bar.h"
#include "widgets/general/app_container/window_button.h"
#include "widgets/general/app_container/window_resize_edge.h"
#include "widgets/general/dev/text_scale_toggle.h"
#include "widgets/general/dev/theme_toggle.h"
#include "widgets/general/layout/positioned.h"
#include "widgets/theme_manager.h"
#include "widgets/view/provider.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "support/accessible_tree.h"
#include "support/process_state.h"
#include "support/recording_notification_platform.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "support/window_pointer.h"
#include "test_registry.h"

namespace {

// A page whose refreshes are counted.
class CountingPage : public WatchingWidget
{
    Q_OBJECT
public:
    using WatchingWidget::WatchingWidget;
    int refreshes = 0;

protected:
    // Counts instead of building anything, so a test can tell that the page was refreshed again by
    // comparing two readings.
    void refresh() override { ++refreshes; }
};

// A frame around a counting page, over preferences whose theme the test sets, shown at a
// given size.
struct FrameRig
{
    // Declared before the frame, so it is destroyed after it: the settings outlive the widgets
    // that read them.
    ThemeFixture themes;
    // A plain pointer handed to the frame in the constructor. The rig does not delete it; tests
    // use it to look things up from inside the frame.
    CountingPage *page = new CountingPage;
    // Counts background clicks through the default onTap. It stays at 0 when a test passes its own
    // onTap in the options.
    int taps = 0;
    std::unique_ptr<AppContainer> frame;

    // The order matters: the settings are provided at the root before the frame is built, and the
    // frame is registered with the ThemeManager before it is shown. The constructor returns with
    // the frame exposed and settled, so a test that must connect to the frame before it is shown
    // cannot use the rig.
    explicit FrameRig(AppContainerOptions options = {}, QSize size = {1200, 700})
    {
        Provider::provideRoot(&themes.settings());
        // The default action captures this rig, so the rig has to stay where it was built for as
        // long as its frame lives.
        if (!options.onTap)
            options.onTap = [this] { ++taps; };
        frame = std::make_unique<AppContainer>(page, std::move(options));
        // As the main window is: it takes the theme's palette when the mode switches.
        ThemeManager::instance().addWindow(frame.get());
        frame->resize(size);
        frame->show();
        if (!QTest::qWaitForWindowExposed(frame.get()))
            qWarning("The frame was not exposed");
        settle();
    }

    // Brings the frame up to date without waiting for time to pass. The first pass delivers events
    // already queued, the flush runs the refreshes the frame's watcher holds, and the second pass
    // delivers what those refreshes posted, such as layout requests. Call it after changing a
    // setting and before reading geometry.
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        frame->watcher().flush();
        QCoreApplication::sendPostedEvents();
    }

    // The column's rectangle in the frame's coordinates, the same ones WindowPointer is given for
    // clicks. QRect's right and bottom are the last pixels inside: a column 800 wide starting at
    // 200 has right 999.
    QRect columnGeometry() const
    {
        PageColumn *column = frame->pageColumn();
        return QRect(column->mapTo(frame.get(), QPoint(0, 0)), column->size());
    }
};

} // namespace

class TestAppContainer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Runs after each test function and each data row. Tests expect static values such as
    // AppContainer::dragCount to start from nothing, so state left by one would change the result
    // of the next.
    void cleanup() { ProcessState::reset(); }

    // The option on the frame has three states, absent, true and false, so it travels as text; a
    // bool column could not tell absent from false. The last two rows set option and preference
    // against each other to show that the option wins.
    void theColumnIsCappedAndCentred_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QString>("fullScreenOption");
        QTest::addColumn<bool>("fullScreenPreference");
        QTest::addColumn<int>("columnWidth");

        QTest::newRow("1200 wide is capped") << 1200 << "absent" << false << 800;
        QTest::newRow("640 wide fits") << 640 << "absent" << false << 640;
        QTest::newRow("800 wide exactly") << 800 << "absent" << false << 800;
        QTest::newRow("the preference takes the full width") << 1200 << "absent" << true << 1200;
        QTest::newRow("full screen on the frame") << 1200 << "true" << false << 1200;
        QTest::newRow("the frame's false beats the preference") << 1200 << "false" << true << 800;
    }

    void theColumnIsCappedAndCentred()
    {
        QFETCH(int, windowWidth);
        QFETCH(QString, fullScreenOption);
        QFETCH(bool, fullScreenPreference);
        QFETCH(int, columnWidth);

        AppContainerOptions options;
        // For "absent" the option is left untouched, which lets the preference decide.
        if (fullScreenOption != QLatin1String("absent"))
            options.fullScreen = fullScreenOption == QLatin1String("true");
        FrameRig rig(std::move(options), {windowWidth, 600});
        // The preference changes after the frame was shown, so the rows also check that a frame
        // already built follows it.
        rig.themes.settings().setFullScreen(fullScreenPreference);
        rig.settle();

        const QRect column = rig.columnGeometry();
        QCOMPARE(column.width(), columnWidth);
        // With a 1200 wide window and an 800 wide column the left edge is (1200 - 800) / 2 = 200.
        // Where the column takes the whole width the result is 0.
        QCOMPARE(column.left(), (windowWidth - columnWidth) / 2);
        QCOMPARE(column.top(), rig.frame->titleBar()->height());
        // The window is 600 high and QRect's bottom is the last row inside, hence 599.
        QCOMPARE(column.bottom(), 599);
        // The page fills the column.
        QCOMPARE(rig.page->size(), column.size());
        // The published size is the column's width and the window's height.
        QCOMPARE(rig.frame->containerSize()->size(), QSizeF(columnWidth, 600));
        // Looking the size up from the page must find the very object the frame publishes, not
        // another with equal values.
        QCOMPARE(AppContainerSize::of(rig.page, false), rig.frame->containerSize());
    }

    void aClickBesideTheColumnRunsTheTapAction()
    {
        FrameRig rig;
        const QRect column = rig.columnGeometry();
        WindowPointer::click(rig.frame.get(), column.center());
        QCOMPARE(rig.taps, 0);
        // In the 1200 wide window the column covers x from 200 to 999, so the clicks beside it
        // land at x = 150 and x = 1049, one on each side.
        WindowPointer::click(rig.frame.get(), {column.left() - 50, column.center().y()});
        QCOMPARE(rig.taps, 1);
        WindowPointer::click(rig.frame.get(), {column.right() + 50, column.top() + 10});
        QCOMPARE(rig.taps, 2);
        // The title bar is not the background.
        WindowPointer::click(rig.frame.get(), {50, 10});
        // The point is left of the column as well; its height alone, within the title bar, keeps
        // it from counting as a background click.
        QCOMPARE(rig.taps, 2);
    }

    void anOpenMenuOverThePageClosesOnAClickOutsideIt()
    {
        // Declared before the rig, so it outlives the frame and the overlay that use it, and
        // registered before the overlay is constructed.
        MMenuController controller;
        Registry::put(&controller);
        auto *overlay = new MenuOverlay({40, 46});
        FrameRig rig({.menuOverlay = overlay});
        struct Owner : QObject
        {
            QWidget *build(QWidget *, MMenuController &menus, const TitleBarInfo &info)
            {
                // Returning null means there is no menu for this value, so the builder answers for
                // the avatar menu and leaves other values alone.
                if (menus.value() != MenuType::avatar)
                    return nullptr;
                auto *card = new QWidget;
                card->setMinimumSize(200, 120);
                return new Positioned({.top = int(info.top), .right = 8}, card);
            }
        } owner;
        controller.addMenuBuilder(&owner, &Owner::build);
        controller.setValue(MenuType::avatar);
        rig.settle();
        // The overlay has a watcher of its own besides the frame's, which settle flushes. It is
        // flushed here so that the menu exists before menuView is read.
        overlay->watcher().flush();
        QWidget *menu = overlay->menuView();
        QVERIFY(menu);
        // The menu stands in the column, 8 from its right edge.
        QCOMPARE(menu->geometry().right(), rig.columnGeometry().width() - 9);

        // The card asks for a width of 200 and so begins near x = 592 of the column, while the
        // click lands near x = 400, well outside it.
        WindowPointer::click(rig.frame.get(), rig.columnGeometry().center());
        QCOMPARE(controller.value(), MenuType::none);
        QCOMPARE(rig.taps, 0);
    }

    void darkModeSwitchesTheBackgroundPicture()
    {
        FrameRig rig;
        QVERIFY(!AppContainerBackground::tile(false).isNull());
        QVERIFY(!AppContainerBackground::tile(true).isNull());
        QVERIFY(!rig.frame->background()->showsDarkTile());
        rig.themes.setDark(true);
        // The picture is polled for rather than read at once, since the frame may take up the mode
        // on a later turn of the event loop.
        QTRY_VERIFY(rig.frame->background()->showsDarkTile());
        rig.themes.setDark(false);
        QTRY_VERIFY(!rig.frame->background()->showsDarkTile());
    }

    void resizingPublishesEachDistinctSizeOnce()
    {
        // At 700 the column is below its 800 cap, so the first resize to 900 really changes the
        // published width, from 700 to 800.
        FrameRig rig({}, {700, 500});
        FrameCallbacks::instance().attach(rig.frame.get());
        // The first build publishes without notifying; let the frames of the showing pass.
        rig.frame->repaint();
        QTest::qWait(30);
        QSignalSpy published(rig.frame->containerSize(), &AppContainerSize::changed);
        rig.frame->resize(900, 500);
        // Asking for the same size again must not add a second notification.
        rig.frame->resize(900, 500);
        rig.frame->repaint();
        QTRY_COMPARE(published.count(), 1);
        QCOMPARE(rig.frame->containerSize()->size(), QSizeF(800, 500));
        // Wider still, the column stays 800: the published size does not change.
        rig.frame->resize(1000, 500);
        rig.frame->repaint();
        // A count that should stay at 1 has to be read after a fixed wait. QTRY_COMPARE would pass
        // immediately, before a late notification could arrive.
        QTest::qWait(30);
        QCOMPARE(published.count(), 1);
        // The width is still capped at 800, but the published height is the window's, so going
        // from 500 to 520 is a new size.
        rig.frame->resize(1000, 520);
        rig.frame->repaint();
        QTRY_COMPARE(published.count(), 2);
        QCOMPARE(rig.frame->containerSize()->size(), QSizeF(800, 520));
    }

    void developerButtonsStandAtTheLeftEdge()
    {
        FrameRig rig({}, {1000, 600});
        Settings &settings = rig.themes.settings();
        QVERIFY(rig.frame->devButtons()->isHidden());

        settings.setShowDevFloatingTextButton(true);
        rig.settle();
        QVERIFY(!rig.frame->devButtons()->isHidden());
        // The row holds just the button whose setting is on. findChildren also returns hidden
        // widgets, so a count of 0 means the other toggle does not exist.
        QCOMPARE(rig.frame->findChildren<TextScaleToggle *>().size(), 1);
        QCOMPARE(rig.frame->findChildren<ThemeToggle *>().size(), 0);

        settings.setShowDevFloatingThemeButton(true);
        rig.settle();
        auto *theme = rig.frame->findChild<ThemeToggle *>();
        auto *text = rig.frame->findChild<TextScaleToggle *>();
        QVERIFY(theme && text);
        // The theme button stands left of the text-scale button, the row 10 from the left
        // edge and 20 above the bottom.
        const QRect row = rig.frame->devButtons()->geometry();
        QCOMPARE(row.left(), 10);
        // The window is 600 high; 20 pixels of gap leave 579 as the last row inside.
        QCOMPARE(row.bottom(), 600 - 20 - 1);
        QVERIFY(theme->geometry().right() < text->geometry().left());
        QCOMPARE(theme->size(), QSize(40, 40));

        settings.setShowDevFloatingTop(true);
        rig.settle();
        // With the top setting on, the row moves from the bottom of the window to 40 below its
        // upper edge.
        QCOMPARE(rig.frame->devButtons()->geometry().top(), 40);
        // A rebuild keeps the buttons it has.
        QCOMPARE(rig.frame->findChild<ThemeToggle *>(), theme);

        settings.setShowDevFloatingThemeButton(false);
        settings.setShowDevFloatingTextButton(false);
        rig.settle();
        QVERIFY(rig.frame->devButtons()->isHidden());
        // Switching a button off removes its widget rather than hiding it, as the count includes
        // hidden children.
        QCOMPARE(rig.frame->findChildren<ThemeToggle *>().size(), 0);
    }

    // The developer buttons float over every page: Tab meets them after the page's controls,
    // also after a control the page made once the buttons were there, and from left to right,
    // also when the theme button, which stands first, was switched on after the other.
    void theDeveloperButtonsAreTheLastTabStops_data()
    {
        QTest::addColumn<bool>("themeLater");
        QTest::addColumn<bool>("controlLater");
        QTest::newRow("a control the page made later") << false << true;
        QTest::newRow("the theme button switched on later") << true << false;
    }
    // Qt puts a newly made widget at the end of the focus chain, so a control or theme button made
    // late would come after the existing buttons unless the frame reorders them. Both rows produce
    // such a late widget.
    void theDeveloperButtonsAreTheLastTabStops()
    {
        QFETCH(bool, themeLater);
        QFETCH(bool, controlLater);
        FrameRig rig({}, {800, 600});
        auto *first = new QPushButton(QStringLiteral("First"), rig.page);
        first->show();
        Settings &settings = rig.themes.settings();
        settings.setShowDevFloatingTextButton(true);
        // In the second row the theme button starts off and is made after the text-scale button,
        // though it has to come before it in the Tab order.
        settings.setShowDevFloatingThemeButton(!themeLater);
        rig.settle();
        if (themeLater) {
            settings.setShowDevFloatingThemeButton(true);
            rig.settle();
        }
        QWidget *later = nullptr;
        if (controlLater) {
            later = new QPushButton(QStringLiteral("Later"), rig.page);
            later->move(0, 60);
            later->show();
        }
        QApplication::setActiveWindow(rig.frame.get());
        // Keyboard focus goes to a widget only in the active window, so activation is awaited
        // before the focus is set.
        QVERIFY(QTest::qWaitForWindowActive(rig.frame.get()));
        first->setFocus(Qt::TabFocusReason);

        const QList<QWidget *> stops = AccessibleTree::tabStops(rig.frame.get());
        QStringList names;
        for (QWidget *stop : stops)
            names << QString::fromLatin1(stop->metaObject()->className());
        QStringList expected{QStringLiteral("QPushButton")};
        if (controlLater)
            expected << QStringLiteral("QPushButton");
        expected << QStringLiteral("ThemeToggle") << QStringLiteral("TextScaleToggle");
        // The end of the list is what counts; stops before the page's buttons are not compared.
        // With a later control the last four must be QPushButton, QPushButton, ThemeToggle,
        // TextScaleToggle.
        QCOMPARE(names.mid(names.size() - expected.size()), expected);
    }

    void theTextScaleOverrideReachesTheTitle_data()
    {
        QTest::addColumn<bool>("textButton");
        QTest::addColumn<double>("expected");
        QTest::newRow("button on") << true << 1.5;
        QTest::newRow("button off: a stored override has no effect") << false << 1.0;
    }

    void theTextScaleOverrideReachesTheTitle()
    {
        QFETCH(bool, textButton);
        QFETCH(double, expected);
        FrameRig rig;
        Settings &settings = rig.themes.settings();
        // The factor is stored while the button is on, and then the button is set as the row asks.
        // In the second row this leaves 1.5 in the settings with the button off, and the scale
        // must fall back to 1.0.
        settings.setShowDevFloatingTextButton(true);
        settings.setDevTextScaleFactor(1.5);
        settings.setShowDevFloatingTextButton(textButton);
        rig.settle();
        rig.frame->titleBar()->watcher().flush();
        QCOMPARE(rig.frame->mediaQuery().textScaleFactor(), expected);
        QCOMPARE(MediaQuery::of(rig.page, false).textScaleFactor(), expected);
        // The title's base size is 20, so the rows expect 30 and 20.
        QCOMPARE(rig.frame->titleBar()->titleFontSize(), 20 * expected);
    }

    // Builds its frames by hand because the spy and the counter must be connected before the first
    // frame is shown, and FrameRig shows the frame in its constructor.
    void theFirstPageIsRebuiltOnceAfterTheDelay()
    {
        // The delay is static, so it is set before the first frame exists to take effect for it.
        AppContainer::setFirstRebuildDelay(std::chrono::milliseconds(50));
        ThemeFixture themes;
        Provider::provideRoot(&themes.settings());
        auto *firstPage = new CountingPage;
        AppContainer first(firstPage);
        QSignalSpy rebuiltFirst(&first, &AppContainer::rebuiltAllChildren);
        // The page's refreshes when the rebuild marked it.
        int atRebuild = -1;
        connect(&first, &AppContainer::rebuiltAllChildren, this,
                [&] { atRebuild = firstPage->refreshes; });
        first.resize(800, 600);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QVERIFY(AppContainer::firstRebuildScheduled());
        QVERIFY(AppContainer::permissionRequested());
        AppContainer second(new CountingPage);
        QSignalSpy rebuiltSecond(&second, &AppContainer::rebuiltAllChildren);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));

        QTRY_COMPARE(rebuiltFirst.count(), 1);
        // Every view of the first page builds once more.
        QTRY_VERIFY(firstPage->refreshes > atRebuild);
        // Waits twice the 50 ms delay, long enough for a repeated rebuild, or one of the second
        // frame, to show in the counts.
        QTest::qWait(100);
        QCOMPARE(rebuiltFirst.count(), 1);
        QCOMPARE(rebuiltSecond.count(), 0);
    }

    void notificationPermissionIsAskedOncePerProcess()
    {
        RecordingNotificationPlatform platform;
        Notifications::Dependencies deps;
        deps.platform = &platform;
        // A future that is already finished, so nothing has to be waited for before permission is
        // asked and the count can be read right after the frame is built.
        deps.deviceReady = [] { return QtFuture::makeReadyFuture(); };
        Notifications::setInstance(std::make_shared<Notifications>(deps));
        {
            FrameRig first;
            QCOMPARE(platform.permissionRequests, 1);
        }
        FrameRig second;
        // A changed setting makes a frame build again; neither the new frame nor its rebuild may
        // ask a second time.
        second.themes.settings().setFullScreen(true);
        second.settle();
        QCOMPARE(platform.permissionRequests, 1);
        // The instance holds a pointer to the platform object on this stack, so it is taken down
        // before that object goes.
        Notifications::setInstance(nullptr);
    }

    void aFrameGoneBeforeTheDelayRebuildsNothing()
    {
        AppContainer::setFirstRebuildDelay(std::chrono::milliseconds(20));
        {
            FrameRig gone;
        }
        // The rebuild was due to the frame that is gone. The later frame must not inherit it, and
        // the wait of 80 ms is four times the delay.
        FrameRig later;
        QSignalSpy rebuilt(later.frame.get(), &AppContainer::rebuiltAllChildren);
        QTest::qWait(80);
        QCOMPARE(rebuilt.count(), 0);
    }

    void signedOutFramesTakeNoDrops()
    {
        FrameRig rig;
        QVERIFY(!rig.frame->acceptDrops());
        QCOMPARE(AppContainer::dragCount(), 0);
    }

    void signedInFramesNoteDragsAndDrops()
    {
        SessionFixture session;
        session.scriptSignIn();
        Corvane &client = session.start();
        QCOMPARE(session.signIn(), std::optional<QString>());
        // The client has to be provided before the frame is built, because being signed in is what
        // makes the frame accept drops.
        Provider::provideRoot(&client);
        FrameRig rig;
        QVERIFY(rig.frame->acceptDrops());

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"))});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(rig.frame.get(), &enter);
        QCOMPARE(AppContainer::dragCount(), 1);
        QDragMoveEvent move(QPoint(310, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(rig.frame.get(), &move);
        // Moving within the frame adds nothing to the count.
        QCOMPARE(AppContainer::dragCount(), 1);
        QDropEvent drop(QPointF(320, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(rig.frame.get(), &drop);
        // A drop counts as leaving, then as the drop.
        QCOMPARE(AppContainer::dragCount(), 3);

        QDragEnterEvent again(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(rig.frame.get(), &again);
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(rig.frame.get(), &leave);
        // Continues from 3: the second enter makes 4 and the leave makes 5.
        QCOMPARE(AppContainer::dragCount(), 5);
        // Takes the client back from the root before the session that owns it ends. The type is
        // spelled out because nullptr cannot tell the template which provider to clear.
        Provider::provideRoot<Corvane>(nullptr);
    }

    void gripsAlongTheEdgesResizeTheWindow()
    {
        FrameRig rig({}, {900, 600});
        const QList<WindowResizeEdge *> grips = rig.frame->findChildren<WindowResizeEdge *>();
        // Four sides and four corners.
        QCOMPARE(grips.size(), 8);
        WindowResizeEdge *right = nullptr;
        WindowResizeEdge *topLeft = nullptr;
        for (WindowResizeEdge *grip : grips) {
            QVERIFY(grip->isVisible());
            // The edges are compared as a whole, so a corner grip that includes the right edge is
            // not mistaken for the side grip.
            if (grip->edges() == Qt::RightEdge)
                right = grip;
            if (grip->edges() == (Qt::TopEdge | Qt::LeftEdge))
                topLeft = grip;
        }
        QVERIFY(right && topLeft);
        // The side grips are 5 thick and leave 10 at each end for the corners: x is 900 - 5 = 895
        // and the height is 600 - 2 * 10 = 580.
        QCOMPARE(right->geometry(), QRect(895, 10, 5, 580));
        QCOMPARE(topLeft->geometry(), QRect(0, 0, 10, 10));

        // Where the platform does not resize by itself, the window follows the pointer, never
        // below its minimum size.
        rig.frame->setMinimumSize(600, 450);
        const QPoint grip = right->geometry().center();
        WindowPointer::press(rig.frame.get(), grip);
        WindowPointer::move(rig.frame.get(), grip + QPoint(60, 0));
        WindowPointer::release(rig.frame.get(), grip + QPoint(60, 0));
        // Dragging the right edge by 60 takes the width from 900 to 960 and leaves the height
        // alone.
        QTRY_COMPARE(rig.frame->width(), 960);
        QCOMPARE(rig.frame->height(), 600);

        // Maximised, the grips go.
        rig.frame->showMaximized();
        QTRY_VERIFY(!right->isVisible());
        rig.frame->showNormal();
        QTRY_VERIFY(right->isVisible());
    }

    void windowButtonsTakeTheCalendarThemesColours_data()
    {
        QTest::addColumn<bool>("dark");
        // A page shown in a theme of its own (the always light scale page) puts its frame's
        // title bar in that theme: the buttons take the colours of the bar they stand on.
        QTest::addColumn<bool>("lightPage");
        QTest::newRow("light") << false << false;
        QTest::newRow("dark") << true << false;
        QTest::newRow("light page in dark mode") << true << true;
    }

    void windowButtonsTakeTheCalendarThemesColours()
    {
        QFETCH(bool, dark);
        QFETCH(bool, lightPage);
        FrameRig rig({}, {600, 400});
        if (lightPage)
            CorvaneTheme::showIn(rig.frame.get(), &CorvaneTheme::light());
        rig.themes.setDark(dark);
        rig.settle();
        WindowButton *minimize = rig.frame->titleBar()->minimizeButton();
        // The expected colours come from the theme found at the button, not from the global mode,
        // so the third row expects light colours although dark mode is on.
        const WindowButtonColors &colors =
            CorvaneTheme::calendarThemeOf(CorvaneTheme::of(minimize)).windowButtonColors();
        // Without a theme of its own on the frame, both lookups agree. With the light page,
        // CalendarTheme::of still gives different colours, which shows that the button must not
        // take its colours from there.
        QCOMPARE(colors == CalendarTheme::of(minimize).windowButtonColors(), !lightPage);
        // Close to the button's corner and clear of the glyph, so this pixel shows the ground.
        const QPoint corner(2, 2);
        // The minimise glyph is a crisp line through the middle.
        const auto glyphColor = [](const QImage &picture) {
            const int y = picture.height() / 2;
            return picture.pixelColor(picture.width() / 2, y);
        };

        // At rest: the title bar's ground shows through, the glyph in the mode's colour.
        QImage picture = rig.frame->titleBar()->grab().toImage();
        const QPoint inBar = minimize->mapTo(rig.frame->titleBar(), corner);
        QCOMPARE(picture.pixelColor(inBar), CorvaneTheme::of(minimize).color(ColorRole::canvas));
        QCOMPARE(glyphColor(minimize->grab().toImage()).rgb(), colors.iconNormal.rgb());
        // Guards the check above: if the glyph had the ground's colour, a button that drew no
        // glyph would pass too.
        QVERIFY(colors.iconNormal != CorvaneTheme::of(minimize).color(ColorRole::canvas));

        // Under the pointer, and pressed.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(minimize, &enter);
        QVERIFY(minimize->isHovered());
        picture = minimize->grab().toImage();
        QCOMPARE(picture.pixelColor(corner), colors.mouseOver);
        QCOMPARE(glyphColor(picture).rgb(), colors.iconMouseOver.rgb());
        QVERIFY(
            !ScreenCapture::save(*rig.frame->titleBar(), QStringLiteral("title_bar_hover"), dark)
                 .isEmpty());
        // No release follows, so the button is still held down when its picture is taken.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, {});
        QCoreApplication::sendEvent(minimize, &press);
        picture = minimize->grab().toImage();
        QCOMPARE(picture.pixelColor(corner), colors.mouseDown);
    }

    void theTitleBarCarriesTheNameAndTheWindowButtons()
    {
        FrameRig rig;
        TitleBar *bar = rig.frame->titleBar();
        QCOMPARE(bar->height(), TitleBar::barHeight);
        QCOMPARE(bar->geometry().top(), 0);
        QCOMPARE(bar->width(), 1200);
        QCOMPARE(bar->closeButton()->geometry().right(), 1199);
        QVERIFY(bar->minimizeButton()->geometry().right() <
                bar->maximizeButton()->geometry().left());
        QCOMPARE(TitleBar::title(), QStringLiteral("Corvane"));

        WindowPointer::click(rig.frame.get(), bar->maximizeButton()->geometry().center());
        QTRY_VERIFY(rig.frame->isMaximized());
        // The button's position is read again because it sits at the right end of the bar and
        // moves when the frame is maximised.
        WindowPointer::click(rig.frame.get(), bar->maximizeButton()->geometry().center());
        QTRY_VERIFY(!rig.frame->isMaximized());
        // A double click on the bar maximises too.
        WindowPointer::doubleClick(rig.frame.get(), {300, 10});
        QTRY_VERIFY(rig.frame->isMaximized());
    }
};

// The classes with Q_OBJECT are defined in a .cpp, so the moc code is included after them; without
// it their meta-objects would be missing at link time.
CORVANE_TEST_MAIN(TestAppContainer)
#include "tst_app_container.moc"
