#include "widgets/controllers/rollup_controller.h"
#include "widgets/general/busy/fading_circle.h"
#include "widgets/general/scroll/custom_scroll_behavior.h"
#include "widgets/general/scroll/drag_axis_lock.h"
#include "widgets/general/scroll/swipe_row.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

#include "test_registry.h"

namespace {

// A row front that counts the clicks that reach it.
class SwipeTestFront : public QLabel
{
public:
    explicit SwipeTestFront(const QString &text) : QLabel(text)
    {
        setFixedHeight(rowHeight);
        setAutoFillBackground(true);
    }
    static constexpr int rowHeight = 50;
    int clicks = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()))
            ++clicks;
    }
};

// A row front as high as its content, which grows once it is shown.
class SwipeTestGrowingFront : public QWidget
{
public:
    SwipeTestGrowingFront()
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    static constexpr int shortHeight = 40;
    static constexpr int tallHeight = 260;

    void grow()
    {
        m_height = tallHeight;
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return m_height; }
    QSize sizeHint() const override { return QSize(100, m_height); }

private:
    int m_height = shortHeight;
};

// Ten swipeable rows in a list 300 by 200.
struct SwipeTestList
{
    QScrollArea area;
    QList<SwipeRow *> rows;
    QList<SwipeTestFront *> fronts;
    QList<int> swiped;
    DragAxisLock *lock = nullptr;

    explicit SwipeTestList(bool shrinkAway = false)
    {
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int i = 0; i < 10; ++i) {
            auto *front = new SwipeTestFront(QStringLiteral("row %1").arg(i));
            auto *row = new SwipeRow(
                front, new QLabel(QStringLiteral("behind")), [this, i] { swiped << i; },
                shrinkAway);
            rows << row;
            fronts << front;
            layout->addWidget(row);
        }
        layout->addStretch(1);
        area.setWidget(column);
        area.setWidgetResizable(true);
        area.resize(300, 200);
        lock = new DragAxisLock(&area);
        area.show();
    }
};

// Presses on `view` at `from`; the moves and the release go to the pressed view (as the
// platform's implicit grab sends them), at screen points measured from the press, as the view
// itself moves along.
struct SwipeTestPointer
{
    QWidget *view;
    QPoint start;

    SwipeTestPointer(QWidget *pressed, QPoint from)
        : view(pressed), start(pressed->mapToGlobal(from))
    {
        QTest::mousePress(view, Qt::LeftButton, {}, from);
    }
    QPoint local(QPoint by) const { return view->mapFromGlobal(start + by); }
    void moveBy(QPoint by, int delay = -1) { QTest::mouseMove(view, local(by), delay); }
    void releaseAt(QPoint by) { QTest::mouseRelease(view, Qt::LeftButton, {}, local(by)); }
};

// Drags with the left button from `from` by `by` in `steps` moves, then lets go.
void swipeTestDrag(QWidget *view, QPoint from, QPoint by, int steps = 8)
{
    SwipeTestPointer pointer(view, from);
    for (int step = 1; step <= steps; ++step)
        pointer.moveBy(by * step / steps);
    pointer.releaseAt(by);
}

} // namespace

// Rows swiped sideways in a list dragged up and down: the axis locks after a few pixels.
class TestSwipeRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void drags_data()
    {
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<DragAxisLock::Axis>("axis");
        QTest::addColumn<bool>("swiped");
        QTest::addColumn<int>("scrolled");
        QTest::newRow("sideways past 40 %")
            << QPoint(200, 6) << DragAxisLock::Axis::horizontal << true << 0;
        QTest::newRow("sideways to the left")
            << QPoint(-200, 0) << DragAxisLock::Axis::horizontal << true << 0;
        QTest::newRow("sideways, too short")
            << QPoint(60, 0) << DragAxisLock::Axis::horizontal << false << 0;
        QTest::newRow("upward") << QPoint(0, -100) << DragAxisLock::Axis::vertical << false << 100;
        QTest::newRow("mostly upward")
            << QPoint(40, -100) << DragAxisLock::Axis::vertical << false << 100;
    }

    void drags()
    {
        QFETCH(QPoint, by);
        QFETCH(DragAxisLock::Axis, axis);
        QFETCH(bool, swiped);
        QFETCH(int, scrolled);
        SwipeTestList list;
        QVERIFY(QTest::qWaitForWindowExposed(&list.area));
        SwipeTestFront *front = list.fronts[1];
        SwipeTestPointer pointer(front, QPoint(150, 25));
        // Slow moves: a release without speed.
        for (int step = 1; step <= 8; ++step)
            pointer.moveBy(by * step / 8, 20);
        QCOMPARE(list.lock->axis(), axis);
        if (axis == DragAxisLock::Axis::horizontal)
            QCOMPARE(list.rows[1]->offset(), double(by.x()));
        pointer.releaseAt(by);
        QCOMPARE(list.area.verticalScrollBar()->value(), scrolled);
        // No tap follows a drag.
        QCOMPARE(front->clicks, 0);
        if (swiped) {
            QTRY_COMPARE(list.swiped, QList<int>{1});
            QCOMPARE(list.rows[1]->state(), SwipeRow::State::swiped);
            QVERIFY(list.rows[1]->back()->isVisible());
        } else {
            QTRY_COMPARE(list.rows[1]->offset(), 0.0);
            QVERIFY(list.swiped.isEmpty());
        }
    }

    void tapStillReachesTheRow()
    {
        SwipeTestList list;
        QVERIFY(QTest::qWaitForWindowExposed(&list.area));
        SwipeTestFront *front = list.fronts[0];
        QTest::mousePress(front, Qt::LeftButton, {}, QPoint(100, 20));
        QTest::mouseMove(front, QPoint(103, 22));
        QTest::mouseRelease(front, Qt::LeftButton, {}, QPoint(103, 22));
        QCOMPARE(front->clicks, 1);
        QCOMPARE(list.lock->axis(), DragAxisLock::Axis::none);
    }

    // A row that does not take swipes (a read message) scrolls the list instead: refused by
    // the list, or standing still itself.
    void refusedRowScrolls_data()
    {
        QTest::addColumn<bool>("byTheList");
        QTest::newRow("refused by the list") << true;
        QTest::newRow("not swipeable") << false;
    }
    void refusedRowScrolls()
    {
        QFETCH(bool, byTheList);
        SwipeTestList list;
        QVERIFY(QTest::qWaitForWindowExposed(&list.area));
        list.area.verticalScrollBar()->setValue(50);
        if (byTheList)
            list.lock->setCanSwipe([&](SwipeRow *row) { return row != list.rows[2]; });
        else
            list.rows[2]->setSwipeable(false);
        swipeTestDrag(list.fronts[2], QPoint(100, 25), QPoint(200, 20));
        QCOMPARE(list.rows[2]->offset(), 0.0);
        QCOMPARE(list.area.verticalScrollBar()->value(), 30);
        QVERIFY(list.swiped.isEmpty());
    }

    void shrinksAwayAndComesBack()
    {
        SwipeTestList list(true);
        QVERIFY(QTest::qWaitForWindowExposed(&list.area));
        QSignalSpy shrunk(list.rows[0], &SwipeRow::shrunk);
        swipeTestDrag(list.fronts[0], QPoint(100, 25), QPoint(-250, 0));
        QTRY_COMPARE(shrunk.size(), 1);
        QCOMPARE(list.rows[0]->state(), SwipeRow::State::gone);
        QTRY_COMPARE(list.rows[0]->height(), 0);
        // Refused: the row stands in the list again.
        list.rows[0]->reset();
        QCOMPARE(list.rows[0]->state(), SwipeRow::State::idle);
        QTRY_COMPARE(list.rows[0]->height(), SwipeTestFront::rowHeight);
        QCOMPARE(list.rows[0]->offset(), 0.0);
    }

    // A front that grows after it was laid out (a message's picture that arrives) makes its
    // row grow in the list, as a front outside a swipe row does.
    void aGrowingFrontGrowsItsRow()
    {
        auto *front = new SwipeTestGrowingFront;
        QWidget column;
        auto *row = new SwipeRow(
            front, nullptr, [] {}, false, &column);
        auto *layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(row);
        layout->addStretch(1);
        column.resize(300, 400);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        QTRY_COMPARE(row->height(), SwipeTestGrowingFront::shortHeight);
        front->grow();
        QTRY_COMPARE(row->height(), SwipeTestGrowingFront::tallHeight);
        QCOMPARE(front->height(), SwipeTestGrowingFront::tallHeight);
    }

    void pullPastTheTop()
    {
        SwipeTestList list;
        QVERIFY(QTest::qWaitForWindowExposed(&list.area));
        int pulls = 0;
        list.lock->setOnPull([&] { ++pulls; });
        QList<ScrollNotification::Kind> kinds;
        double moved = 0;
        list.lock->setOnScroll([&](const ScrollNotification &n) {
            kinds << n.kind;
            moved += n.dragDelta.value_or(0);
        });
        swipeTestDrag(list.fronts[0], QPoint(100, 10), QPoint(0, 150), 10);
        QCOMPARE(pulls, 1);
        QCOMPARE(list.lock->pull(), 0.0);
        // The list does not move, but the pointer's movement is told: the bars above a list
        // come back as it is pulled down.
        QCOMPARE(kinds.first(), ScrollNotification::Kind::start);
        QCOMPARE(kinds.last(), ScrollNotification::Kind::end);
        QCOMPARE(moved, 150.0);
        QCOMPARE(list.area.verticalScrollBar()->value(), 0);
        // A drag that scrolls reports its movement.
        kinds.clear();
        swipeTestDrag(list.fronts[3], QPoint(100, 10), QPoint(0, -60), 6);
        QCOMPARE(kinds.first(), ScrollNotification::Kind::start);
        QVERIFY(kinds.contains(ScrollNotification::Kind::update));
        QCOMPARE(kinds.last(), ScrollNotification::Kind::end);
        QCOMPARE(pulls, 1);
    }

    // The wheel turned toward the list's start brings the bars above it back, as a downward
    // drag does: also where the list cannot move (too short to scroll, or at its top). Turned
    // the other way it only scrolls.
    void theWheelUpBringsTheBarsBack_data()
    {
        QTest::addColumn<int>("listHeight");
        QTest::addColumn<int>("scrolledTo");
        QTest::addColumn<int>("notches");
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("scrolled");
        QTest::newRow("up over a list that cannot move") << 600 << 0 << 1 << 0.0 << 0;
        QTest::newRow("up over a list at its top") << 200 << 0 << 1 << 0.0 << 0;
        QTest::newRow("up over a list midway") << 200 << 200 << 1 << 0.0 << 200 - 20 * 3;
        QTest::newRow("down over a list midway") << 200 << 200 << -1 << 110.0 << 200 + 20 * 3;
    }
    void theWheelUpBringsTheBarsBack()
    {
        QFETCH(int, listHeight);
        QFETCH(int, scrolledTo);
        QFETCH(int, notches);
        QFETCH(double, offset);
        QFETCH(int, scrolled);
        SwipeTestList list;
        list.area.resize(300, listHeight);
        QVERIFY(QTest::qWaitForWindowExposed(&list.area));
        QScrollBar *bar = list.area.verticalScrollBar();
        bar->setSingleStep(20);
        bar->setValue(scrolledTo);
        QCOMPARE(bar->value(), scrolledTo);
        RollupController bars;
        QWidget filter;
        filter.setFixedSize(300, 50);
        QWidget service;
        service.setFixedSize(300, 60);
        bars.setFilterBar(&filter);
        bars.setServiceBar(&service);
        list.lock->setOnScroll([&](const ScrollNotification &n) { bars.onNotification(n); });
        // Rolled away by a drag up.
        bars.onNotification(ScrollNotification::dragUpdate(-200));
        bars.onNotification(ScrollNotification::end());
        QCOMPARE(bars.offset(), 110.0);

        QWidget *under = list.area.viewport();
        const QPointF at(150, 100);
        QWheelEvent turn(at, under->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &turn);
        QCOMPARE(bars.offset(), offset);
        QCOMPARE(bar->value(), scrolled);
    }

    // The list is built anew under the pointer in the middle of a drag: the pressed view goes
    // and with it the pointer's hold, so the next events reach whatever view lies under the
    // pointer. The drag still follows the pointer and ends with the release.
    void pressedViewGoesMidDrag()
    {
        SwipeTestList list;
        QVERIFY(QTest::qWaitForWindowExposed(&list.area));
        QList<ScrollNotification::Kind> kinds;
        list.lock->setOnScroll([&](const ScrollNotification &n) { kinds << n.kind; });
        SwipeTestPointer pointer(list.fronts[3], QPoint(100, 40));
        pointer.moveBy(QPoint(0, -20));
        QCOMPARE(list.lock->axis(), DragAxisLock::Axis::vertical);
        QCOMPARE(list.area.verticalScrollBar()->value(), 20);
        delete list.rows[3];
        QWidget *under = list.fronts[2];
        const auto at = [&](int dy) { return under->mapFromGlobal(pointer.start + QPoint(0, dy)); };
        QTest::mouseMove(under, at(-40));
        QTest::mouseMove(under, at(-60));
        QCOMPARE(list.area.verticalScrollBar()->value(), 60);
        QTest::mouseRelease(under, Qt::LeftButton, {}, at(-60));
        QCOMPARE(list.lock->axis(), DragAxisLock::Axis::none);
        QCOMPARE(kinds.last(), ScrollNotification::Kind::end);
        QCOMPARE(kinds.count(ScrollNotification::Kind::end), 1);
        QCOMPARE(list.fronts[2]->clicks, 0);
    }

    // The list moves on the screen while it is dragged (the bars above it roll up with the
    // drag, in steps of their own): the row under the pointer stays under it all the way, the
    // list scrolling by what the bars did not take; dragged back, everything is where it was.
    void rowStaysUnderThePointerWhileTheListMoves()
    {
        QWidget window;
        window.resize(300, 240);
        SwipeTestList list;
        list.area.setParent(&window);
        constexpr double barsHeight = 40;
        double rolled = 0;
        const auto place = [&] {
            list.area.setGeometry(0, int(barsHeight - rolled), 300, int(200 + rolled));
        };
        place();
        list.area.show();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QScrollBar *scroll = list.area.verticalScrollBar();
        scroll->setValue(100);
        list.lock->setOnScroll([&](const ScrollNotification &n) {
            if (!n.dragDelta)
                return;
            rolled = std::clamp(rolled - *n.dragDelta, 0.0, barsHeight);
            place();
        });
        SwipeTestFront *front = list.fronts[4];
        const auto frontTop = [&] { return front->mapToGlobal(QPoint(0, 0)).y(); };
        const int startTop = frontTop();
        SwipeTestPointer pointer(front, QPoint(150, 25));
        for (int step = 1; step <= 6; ++step) {
            pointer.moveBy(QPoint(0, -10 * step));
            QCOMPARE(frontTop(), startTop - 10 * step);
        }
        QCOMPARE(rolled, barsHeight);
        QCOMPARE(scroll->value(), 100 + 60 - int(barsHeight));
        for (int step = 5; step >= 0; --step) {
            pointer.moveBy(QPoint(0, -10 * step));
            QCOMPARE(frontTop(), startTop - 10 * step);
        }
        QCOMPARE(rolled, 0.0);
        QCOMPARE(scroll->value(), 100);
        pointer.releaseAt(QPoint(0, 0));
        QCOMPARE(front->clicks, 0);
    }

    void kineticScrollingStaysOff()
    {
        CustomScrollBehavior::install();
        SwipeTestList list;
        QVERIFY(QTest::qWaitForWindowExposed(&list.area));
        QVERIFY(!QScroller::hasScroller(list.area.viewport()));
    }

    void fadingCircle_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("phase");
        QTest::addColumn<double>("opacity");
        QTest::newRow("head") << 0 << 0.0 << 1.0;
        QTest::newRow("just behind") << 11 << 0.0 << 0.15 + 0.85 * (11.0 / 12);
        QTest::newRow("farthest") << 1 << 0.0 << 0.15 + 0.85 / 12;
        QTest::newRow("half way") << 6 << 0.5 << 1.0;
    }

    void fadingCircle()
    {
        QFETCH(int, index);
        QFETCH(double, phase);
        QFETCH(double, opacity);
        QVERIFY(qFuzzyCompare(FadingCircle::dotOpacity(index, phase), opacity));
        FadingCircle circle(Qt::gray, 20, 1200);
        QCOMPARE(circle.sizeHint(), QSize(20, 20));
        QCOMPARE(circle.cycleMs(), 1200);
    }
};

CORVANE_TEST_MAIN(TestSwipeRows)
#include "tst_swipe_rows.moc"
