/*
 * Checks how two bars above a list roll away and come back as the list scrolls, as the keyboard
 * enters them and as the bars themselves are exchanged. Hand-made scroll notifications go into a
 * RollupController, and the tests compare its offset, where 0 is fully open and height() fully
 * rolled away, and the number of changed signals. Setting the filter bar signals at once, while
 * service bar and button changes wait for a frame of a shared window, which is therefore shown
 * once and attached before each test. One test drives a QScroller through RollupScrollAdapter,
 * covering the path from mouse input to offset.
 */
#include "framework/frame_callbacks.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/controllers/rollup_scroll_adapter.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "support/process_state.h"
#include "test_registry.h"

namespace {

// A bar of a fixed height, as the filter bar is.
QWidget *fixedBar(int height)
{
    // The bar has no parent, so the caller owns it: the tests hold it in a unique_ptr or hand it
    // to a window.
    auto *bar = new QWidget;
    bar->setFixedSize(400, height);
    return bar;
}

// A bar that only prefers a height, as the service bars do.
class PreferringBar : public QWidget
{
public:
    explicit PreferringBar(int height) : m_height(height) {}
    // In a test that does not lay the bar out, a controller reporting this height can only have
    // taken it from the size hint, not from the widget's geometry.
    QSize sizeHint() const override { return QSize(400, m_height); }

private:
    int m_height;
};

// Plays a list of scroll notifications: "d<n>" a drag update moving by n, "u" an update
// without drag details (coasting), "e" a scroll end, "s" a scroll start.
void playRollupEvents(RollupController &controller, const QString &events)
{
    // The number after "d" keeps its sign: "d-30" is a drag update of -30, which rolls the bars
    // up, and "d15" one of 15, which brings them back. A token of no known form is passed over
    // silently, so a typo in a row shows only in the compared values.
    for (const QString &event : events.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (event.startsWith(QLatin1Char('d')))
            controller.onNotification(ScrollNotification::dragUpdate(event.mid(1).toDouble()));
        else if (event == QLatin1String("u"))
            controller.onNotification(ScrollNotification::update());
        else if (event == QLatin1String("e"))
            controller.onNotification(ScrollNotification::end());
        else if (event == QLatin1String("s"))
            controller.onNotification(ScrollNotification::start());
    }
}

} // namespace

class TestRollupController : public QObject
{
    Q_OBJECT
private:
    // Supplies the frames that delayed notifications wait for, and is the parent of the scrolled
    // list. Being a widget member, it needs the QApplication to exist before the test object is
    // made.
    QWidget m_window;

private Q_SLOTS:
    void initTestCase()
    {
        m_window.resize(200, 100);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    // Runs before each data row as well as each plain test, so the frame callbacks are attached
    // again after the previous cleanup().
    void init() { FrameCallbacks::instance().attach(&m_window); }
    void cleanup() { ProcessState::reset(); }

    void scrollingMovesAndSnapsTheBars_data()
    {
        QTest::addColumn<int>("serviceBar");
        QTest::addColumn<QString>("events");
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("dragging");
        // Counts changed signals, not events played: an event that leaves the offset as it was
        // adds none.
        QTest::addColumn<int>("notifications");

        // Bars: a filter bar 50 high and a service bar of the given preferred height.
        QTest::newRow("a drag up of 30 rolls up 30") << 60 << "s d-30" << 30.0 << true << 1;
        // The offset goes to 30, then 130 is held to the height, 50 + 60 = 110: two changes.
        QTest::newRow("a further 100 stops at the height")
            << 60 << "d-30 d-100" << 110.0 << true << 2;
        // The offset would become -25 and is held at 0, so there is no signal, yet the drag counts
        // as begun.
        QTest::newRow("a drag down of an open bar changes nothing")
            << 60 << "d25" << 0.0 << true << 0;
        QTest::newRow("up then back down") << 60 << "d-40 d15" << 25.0 << true << 2;
        // Offsets 10, 0 (10 - 20 is held at 0), 1, then the snap to 110: four changes. The last
        // movement decides, not how far the bars are rolled, since 1 is nearly open.
        QTest::newRow("ended upward, however little, snaps closed")
            << 60 << "d-10 d20 d-1 e" << 110.0 << false << 4;
        QTest::newRow("ended downward snaps open") << 60 << "d-50 d5 e" << 0.0 << false << 3;
        // "d0" leaves the offset at 50 but makes the last movement 0, and without an upward one
        // the end opens the bars: 50, then 0, two changes.
        QTest::newRow("ended without a last movement snaps open")
            << 60 << "d-50 d0 e" << 0.0 << false << 2;
        // An update without drag details ends the drag as a scroll end would. The last movement
        // was -20, upward, so the offset goes from 20 to 110.
        QTest::newRow("a fling settles at its first coasting update")
            << 60 << "d-20 u" << 110.0 << false << 2;
        QTest::newRow("the scroll end after a fling changes nothing more")
            << 60 << "d-20 u u e" << 110.0 << false << 2;
        QTest::newRow("coasting without a drag changes nothing")
            << 60 << "u u e" << 0.0 << false << 0;
        // The height is now 50 alone: 30, then 130 held to 50.
        QTest::newRow("without a service bar only the filter bar rolls")
            << 0 << "d-30 d-100" << 50.0 << true << 2;
        QTest::newRow("a start alone changes nothing") << 60 << "s" << 0.0 << false << 0;
    }

    void scrollingMovesAndSnapsTheBars()
    {
        QFETCH(int, serviceBar);
        QFETCH(QString, events);
        QFETCH(double, offset);
        QFETCH(bool, dragging);
        QFETCH(int, notifications);

        // The bars are declared after the controller, so they are destroyed while it still exists.
        RollupController controller;
        std::unique_ptr<QWidget> filter(fixedBar(50));
        // A height of 0 in the row means no service bar at all, passed to the controller as null.
        std::unique_ptr<QWidget> service(serviceBar ? new PreferringBar(serviceBar) : nullptr);
        controller.setFilterBar(filter.get());
        controller.setServiceBar(service.get());
        QCOMPARE(controller.height(), 50.0 + serviceBar);
        // The spy starts after the bars are set, because setting the filter bar signals at once
        // and would spoil the count.
        QSignalSpy changed(&controller, &RollupController::changed);

        playRollupEvents(controller, events);
        QCOMPARE(controller.offset(), offset);
        QCOMPARE(controller.curHeight(), controller.height() - offset);
        QCOMPARE(controller.dragging(), dragging);
        QCOMPARE(changed.count(), notifications);
        // Kept last because in rows that are still dragging this end settles the bars, which would
        // alter the values compared above. The result is false whether or not a drag was going on.
        QVERIFY(!controller.onNotification(ScrollNotification::end()));
    }

    void downOpensTheBars()
    {
        RollupController controller;
        std::unique_ptr<QWidget> filter(fixedBar(50));
        controller.setFilterBar(filter.get());
        QSignalSpy changed(&controller, &RollupController::changed);

        // The bars are already open, so even with true there is no change to signal.
        controller.down(true);
        QCOMPARE(changed.count(), 0);
        playRollupEvents(controller, QStringLiteral("d-30"));
        QCOMPARE(changed.count(), 1);
        // The argument only decides about the signal: false still opens the bars and forgets the
        // last movement, but the count stays at 1.
        controller.down(false);
        QCOMPARE(controller.offset(), 0.0);
        QCOMPARE(controller.lastDelta(), 0.0);
        QCOMPARE(changed.count(), 1);
        playRollupEvents(controller, QStringLiteral("d-30"));
        // The bars are 30 away again, so this opening is signalled: 1 from before, 1 for the
        // second drag and 1 here make 3.
        controller.down(true);
        QCOMPARE(controller.offset(), 0.0);
        QCOMPARE(changed.count(), 3);
    }

    // The keyboard reaches the bars while they are rolled away: they come back as the focus
    // enters either of them (Tab, Shift+Tab from the list below) or a key is pressed on a
    // control of theirs that kept the focus, and only then; the window giving the focus back
    // as it is activated again moves nothing.
    void theKeyboardInTheBarsBringsThemBack_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("control");
        QTest::addColumn<double>("offset");
        QTest::newRow("Shift+Tab into the service bar") << "listButton"
                                                        << "focus"
                                                        << "serviceButton" << 0.0;
        QTest::newRow("Tab into the filter bar") << "listButton"
                                                 << "focus"
                                                 << "filterButton" << 0.0;
        QTest::newRow("Tab to another control below the bars") << "listButton"
                                                               << "focus"
                                                               << "otherButton" << 110.0;
        QTest::newRow("a key on a control of the bars") << "filterButton"
                                                        << "key"
                                                        << "filterButton" << 0.0;
        QTest::newRow("a key below the bars") << "listButton"
                                              << "key"
                                              << "listButton" << 110.0;
        QTest::newRow("the window activated again") << "filterButton"
                                                    << "activate"
                                                    << "filterButton" << 110.0;
    }
    void theKeyboardInTheBarsBringsThemBack()
    {
        QFETCH(QString, before);
        QFETCH(QString, action);
        QFETCH(QString, control);
        QFETCH(double, offset);
        QWidget window;
        window.resize(400, 300);
        QWidget *filter = fixedBar(50);
        auto *service = new PreferringBar(60);
        // The window owns both bars from here on. They lie one under the other, the filter bar
        // from 0 to 50 and the service bar from 50 to 110.
        filter->setParent(&window);
        service->setParent(&window);
        service->setGeometry(0, 50, 400, 60);
        // The last two buttons are children of the window itself, which makes them controls
        // outside the bars. Where they lie does not matter, as focus and keys go straight to the
        // widget.
        const QList<std::pair<QString, QWidget *>> buttons{
            {QStringLiteral("filterButton"), filter},
            {QStringLiteral("serviceButton"), service},
            {QStringLiteral("listButton"), &window},
            {QStringLiteral("otherButton"), &window}};
        for (const auto &[name, parent] : buttons)
            (new QPushButton(name, parent))->setObjectName(name);
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus events reach a widget only while its window is active, so the focus steps below
        // depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The focus is placed before the controller exists, so a button of the bars can hold it
        // without that counting as the keyboard entering them.
        window.findChild<QWidget *>(before)->setFocus(Qt::OtherFocusReason);
        RollupController controller;
        controller.setFilterBar(filter);
        controller.setServiceBar(service);
        // A movement of 200 is held to 50 + 60 = 110, and the end after an upward drag keeps the
        // bars closed.
        playRollupEvents(controller, QStringLiteral("s d-200 e"));
        QCOMPARE(controller.offset(), 110.0);
        QSignalSpy changed(&controller, &RollupController::changed);

        QWidget *target = window.findChild<QWidget *>(control);
        if (action == QLatin1String("focus")) {
            // One keyboard reason serves all the focus rows, those named for Tab included.
            target->setFocus(Qt::BacktabFocusReason);
        } else if (action == QLatin1String("key")) {
            QTest::keyClick(target, Qt::Key_Down);
        } else {
            // The target already has the focus, so setFocus() would send it nothing. The event
            // that activating a window brings is sent by hand instead.
            QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(target, &in);
        }
        QCOMPARE(controller.offset(), offset);
        // The bars come back in one step, hence one signal; bars that stay away must send none.
        QCOMPARE(changed.count(), offset == 0 ? 1 : 0);
    }

    void theFilterBarNotifiesAtOnce()
    {
        RollupController controller;
        QSignalSpy changed(&controller, &RollupController::changed);
        std::unique_ptr<QWidget> filter(fixedBar(50));
        // The result tells whether the bar changed. The signal has arrived by the time the call
        // returns, with no event loop run in between.
        QVERIFY(controller.setFilterBar(filter.get()));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!controller.setFilterBar(filter.get()));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(controller.filterBarHeight(), 50.0);
    }

    void barsAndButtonsNotifyAfterTheNextFrame()
    {
        RollupController controller;
        QSignalSpy changed(&controller, &RollupController::changed);
        PreferringBar calendarBar(144);
        PreferringBar chatBar(44);

        QVERIFY(controller.setServiceBar(&calendarBar));
        QCOMPARE(changed.count(), 0);
        // Asks the window for a repaint, so that the frame the signal waits for takes place.
        m_window.update();
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(controller.serviceBarHeight(), 144.0);
        QVERIFY(!controller.setServiceBar(&calendarBar));

        // Another page's bar replaced the calendar's: the calendar cannot clear it.
        QVERIFY(controller.setServiceBar(&chatBar));
        QVERIFY(!controller.clearServiceBar(&calendarBar));
        QCOMPARE(controller.serviceBar(), &chatBar);
        QVERIFY(!controller.clearServiceBar(nullptr));
        QVERIFY(controller.clearServiceBar(&chatBar));
        QCOMPARE(controller.serviceBar(), nullptr);
        QVERIFY(!controller.clearServiceBar(&chatBar));

        // None removes a held bar; none while none is held is no change.
        QVERIFY(controller.setServiceBar(&chatBar));
        QVERIFY(controller.setServiceBar(nullptr));
        QVERIFY(!controller.setServiceBar(nullptr));

        // Both lists are empty, so only the identity of the shared pointer tells them apart, and
        // that is what the clear below must go by.
        const RollupController::Buttons buttons =
            std::make_shared<const QList<QPointer<QWidget>>>();
        const RollupController::Buttons others = std::make_shared<const QList<QPointer<QWidget>>>();
        QVERIFY(!controller.setFilterBarButtons(nullptr));
        QVERIFY(controller.setFilterBarButtons(buttons));
        QVERIFY(!controller.setFilterBarButtons(buttons));
        QVERIFY(!controller.clearFilterBarButtons(others));
        QCOMPARE(controller.filterBarButtons(), buttons);
        // Clearing the held list takes effect and is signalled later, yet returns false, unlike
        // clearServiceBar(), which returns true for the bar it held.
        QVERIFY(!controller.clearFilterBarButtons(buttons));
        QCOMPARE(controller.filterBarButtons(), nullptr);

        // Each change above is one notification after the frame.
        changed.clear();
        // Six changes: the chat bar set, cleared, set again and removed, then the buttons set and
        // cleared. They are not merged into one signal although they wait together, and the
        // refused calls add nothing.
        m_window.update();
        QTRY_COMPARE(changed.count(), 6);
    }

    void aDisposedControllerTellsNobody()
    {
        RollupController controller;
        QSignalSpy changed(&controller, &RollupController::changed);
        PreferringBar bar(60);
        controller.setServiceBar(&bar);
        // The signal for the new bar is still waiting for a frame here, so disposing has to drop
        // it.
        controller.dispose();
        m_window.update();
        QTest::qWait(40);
        // Notifications may still be played into a disposed controller; the drag and its end must
        // not signal either.
        playRollupEvents(controller, QStringLiteral("d-30 e"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(controller.isDisposed());
    }

    void theAdapterTurnsAListsDragIntoRolling()
    {
        RollupController controller;
        std::unique_ptr<QWidget> filter(fixedBar(50));
        PreferringBar bar(60);
        controller.setFilterBar(filter.get());
        controller.setServiceBar(&bar);

        QScrollArea list(&m_window);
        auto *content = new QWidget;
        content->setFixedSize(180, 3000);
        list.setWidget(content);
        list.setGeometry(0, 0, 200, 100);
        list.show();
        auto *adapter = new RollupScrollAdapter(&controller, &list);
        QScroller *scroller = adapter->scroller();
        QVERIFY(scroller);

        // A mouse drag upward of the list's content through its kinetic scroller.
        qint64 stamp = 1000;
        const auto input = [&](QScroller::Input kind, QPointF pos) {
            // Made-up time stamps 40 apart keep the drag's speed independent of how fast the test
            // runs.
            stamp += 40;
            scroller->handleInput(kind, pos, stamp);
            QCoreApplication::processEvents();
        };
        input(QScroller::InputPress, {100, 90});
        // Ten moves of 5 make at most 50, below the bars' height of 110. The offset is thus never
        // held at its limit and can be compared with the scroll bar's value.
        for (int y = 85; y >= 40; y -= 5)
            input(QScroller::InputMove, {100, double(y)});
        QTRY_VERIFY(controller.dragging());
        QVERIFY(controller.offset() > 0);
        QVERIFY(controller.lastDelta() < 0);
        QCOMPARE(controller.offset(), double(list.verticalScrollBar()->value()));

        // Released after a slow upward drag: the bars snap closed.
        input(QScroller::InputRelease, {100, 40});
        QTRY_VERIFY(!controller.dragging());
        // The scroller has to come to rest before the list is moved by hand, or its own scrolling
        // could mix with the step below.
        QTRY_COMPARE(scroller->state(), QScroller::Inactive);
        QCOMPARE(controller.offset(), controller.height());

        // The wheel or the scroll bar moves the list without a drag: the bars stay.
        list.verticalScrollBar()->setValue(0);
        QCOMPARE(controller.offset(), controller.height());
    }
};

// The .moc include that follows is needed because the class with Q_OBJECT is declared in a source
// file, not in a header.
CORVANE_TEST_MAIN(TestRollupController)
#include "tst_rollup_controller.moc"
