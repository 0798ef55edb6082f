/*
 * Drives the scrolling widgets with real mouse and wheel events and checks offsets, layout and the
 * requests for more items. Each test shows its widget and waits until it is exposed, since sizes
 * and scroll ranges are settled by then. The list tests share a builder of fixed-height rows, so
 * whether a list fits its window follows from the row height alone. Drags can be left unreleased
 * to look at the state halfway, and retried checks wait for the movement that follows a release.
 */
#include "support/theme_fixture.h"
#include "widgets/general/scroll/column_scroll.h"
#include "widgets/general/scroll/free_scroll_view.h"
#include "widgets/general/scroll/more_arrow.h"
#include "widgets/general/scroll/more_list_view.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "test_registry.h"

// Lets a QVariant hold the signal's argument, which is how a QSignalSpy stores it and how the
// helper below reads it back.
Q_DECLARE_METATYPE(MoreRequested)

namespace {

// An item row of a fixed height.
class ScrollTestRow : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollTestRow(int height, QWidget *parent = nullptr) : QWidget(parent)
    {
        setFixedHeight(height);
    }
    // The width of 100 becomes the natural width of a column of such rows, which the size checks
    // rely on.
    QSize sizeHint() const override { return QSize(100, height()); }
};

// Drags with the left button from `from` by `by`, in `steps` moves, then lets go when asked.
void scrollTestDrag(QWidget *view, QPoint from, QPoint by, bool release = true, int steps = 6)
{
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    // Each position is measured from the start, so rounding does not add up and the last move
    // lands exactly on the end. A drag by 120 in 6 moves goes 20, 40 and so on to 120.
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(view, from + by * step / steps);
    // Without the release the button stays down: the caller can check the offset in the middle of
    // the drag and must let go itself.
    if (release)
        QTest::mouseRelease(view, Qt::LeftButton, {}, from + by);
}

QList<bool> scrollTestRequests(const QSignalSpy &spy)
{
    // One entry per signal, in order: false asks for earlier items, true for later ones.
    QList<bool> later;
    for (const QList<QVariant> &call : spy)
        later.append(call.at(0).value<MoreRequested>().later);
    return later;
}

std::unique_ptr<MoreListView> scrollTestList(int rowHeight, int *built = nullptr)
{
    // The list calls this for each item it builds. The counter is held by pointer and has to
    // outlive the list, so callers declare it first.
    auto list = std::make_unique<MoreListView>([rowHeight, built](QWidget *, int) -> QWidget * {
        if (built)
            ++*built;
        return new ScrollTestRow(rowHeight);
    });
    list->resize(300, 400);
    list->show();
    // Returns null when the window does not appear; callers check the pointer before they use it.
    if (!QTest::qWaitForWindowExposed(list.get()))
        return nullptr;
    return list;
}

} // namespace

class TestScrollViews : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<MoreRequested>(); }

    // A column that scrolls only where it is cut short asks for its whole size while it has
    // room, and for the room of its bar once the bar shows, so that its rows keep their width.
    void aColumnCutShortAsksForTheRoomOfItsBar()
    {
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // Ten rows of 40 without margins or spacing make a column of exactly 100 by 400.
        for (int row = 0; row < 10; ++row)
            layout->addWidget(new ScrollTestRow(40));
        ColumnScroll scroll(column);
        scroll.resize(scroll.sizeHint());
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));
        QCOMPARE(scroll.sizeHint(), QSize(100, 400));
        QVERIFY(!scroll.verticalScrollBar()->isVisible());

        // Half the height is gone, so the bar appears and takes its width from the rows until the
        // wider hint is followed.
        scroll.resize(100, 200);
        QTRY_VERIFY(scroll.verticalScrollBar()->isVisible());
        const int bar = scroll.verticalScrollBar()->sizeHint().width();
        QTRY_COMPARE(scroll.sizeHint(), QSize(100 + bar, 400));
        // With the width it asked for, the area beside the bar is 100 wide again, the rows'
        // natural width.
        scroll.resize(scroll.sizeHint().width(), 200);
        QTRY_COMPARE(column->width(), 100);
        // The whole column can be brought into view.
        scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
        // The range is what does not fit: 400 - 200 = 200.
        QCOMPARE(scroll.verticalScrollBar()->maximum(), 200);
    }

    void aShortListPinsTheBottomArrowAndAsksForEarlierWhenPulled()
    {
        ThemeFixture themes;
        auto list = scrollTestList(10);
        QVERIFY(list);
        QVERIFY(list->fits());
        // Twenty items and the top arrow. In a list that fits, the bottom arrow is not among the
        // rows but pinned to the lower edge.
        QCOMPARE(list->rows().size(), 21);
        // QRect::bottom() is the last row of pixels inside, so it is one less than the height.
        QCOMPARE(list->bottomArrow()->geometry().bottom(), list->height() - 1);
        QCOMPARE(list->bottomArrow()->width(), list->width());
        QCOMPARE(list->topArrow()->height(), MoreArrow::iconSize + 2 * MoreArrow::verticalPadding);
        QSignalSpy requests(list.get(), &MoreListView::moreRequested);
        scrollTestDrag(list.get(), QPoint(150, 100), QPoint(0, 120));
        QCOMPARE(scrollTestRequests(requests), QList<bool>{false});
        // The pull springs back after the release; waiting for that lets the next drag start from
        // rest.
        QTRY_COMPARE(list->scrollOffset(), 0.0);
        // Pulled up instead: a list that fits asks for later items just as well.
        scrollTestDrag(list.get(), QPoint(150, 300), QPoint(0, -120));
        QCOMPARE(scrollTestRequests(requests), (QList<bool>{false, true}));
    }

    void aScrollingListAsksOnlyWhenPulledPastAnEnd()
    {
        ThemeFixture themes;
        auto list = scrollTestList(40);
        QVERIFY(list);
        QVERIFY(!list->fits());
        // Twenty items of 40 are 800 high in a window of 400, so the bottom arrow scrolls with
        // them as the last row: 20 + 2 arrows = 22.
        QCOMPARE(list->rows().size(), 22);
        QCOMPARE(list->rows().last(), list->bottomArrow());
        QSignalSpy requests(list.get(), &MoreListView::moreRequested);
        // Within the range: nothing.
        scrollTestDrag(list.get(), QPoint(150, 300), QPoint(0, -100), false);
        // The offset equals the whole drag of 100, so no pixels are lost before the list starts to
        // follow.
        QCOMPARE(list->scrollOffset(), 100.0);
        QTest::mouseRelease(list.get(), Qt::LeftButton, {}, QPoint(150, 200));
        // The list may move on after the release, so requests are checked once it has come to
        // rest.
        QTRY_VERIFY(!list->isSettling());
        QVERIFY(requests.isEmpty());
        // The wheel down to the very end: still nothing.
        for (int turn = 0; turn < 40; ++turn) {
            // A delta of -120 is one notch toward the end. Forty of them go well past the range,
            // so the offset must be held at its maximum.
            QWheelEvent wheel(QPointF(150, 200), list->mapToGlobal(QPointF(150, 200)), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(list.get(), &wheel);
        }
        QCOMPARE(list->scrollOffset(), list->maxScrollOffset());
        QVERIFY(requests.isEmpty());
        // Past the bottom and let go: later items.
        scrollTestDrag(list.get(), QPoint(150, 300), QPoint(0, -150));
        QCOMPARE(scrollTestRequests(requests), QList<bool>{true});
        QTRY_COMPARE(list->scrollOffset(), list->maxScrollOffset());
    }

    void arrowsAskWhenTapped()
    {
        ThemeFixture themes;
        int built = 0;
        auto list = scrollTestList(10, &built);
        QVERIFY(list);
        // The builder makes the items only; the arrows are not counted.
        QCOMPARE(built, 20);
        QSignalSpy requests(list.get(), &MoreListView::moreRequested);
        QTest::mouseClick(list->topArrow(), Qt::LeftButton);
        QTest::mouseClick(list->bottomArrow(), Qt::LeftButton);
        QCOMPARE(scrollTestRequests(requests), (QList<bool>{false, true}));
        list->rebuild();
        // A rebuild makes all 20 items anew, 20 + 20 = 40, and replaces the old rows, so the row
        // count stays at 21.
        QCOMPARE(built, 40);
        QCOMPARE(list->rows().size(), 21);
    }

    void theBottomArrowMovesWhenTheContentStopsFitting()
    {
        ThemeFixture themes;
        auto list = scrollTestList(15);
        QVERIFY(list);
        QVERIFY(list->fits());
        // Twenty rows of 15 need 300, which fits in 400 but not in 200. The arrow then has to move
        // from the edge into the rows, and back again at 600.
        list->resize(300, 200);
        QTRY_VERIFY(!list->fits());
        QCOMPARE(list->rows().last(), list->bottomArrow());
        list->resize(300, 600);
        QTRY_VERIFY(list->fits());
        QCOMPARE(list->bottomArrow()->geometry().bottom(), 599);
    }

    void freeScrollFollowsBothAxesAndStopsAtEdges()
    {
        auto *content = new QWidget;
        content->setMinimumSize(1000, 800);
        FreeScrollView view(content);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // A diagonal drag moves both ways at once.
        QWidget *surface = view.dragSurface();
        // The surface lies on top of the content at this point, so it is the widget that gets the
        // mouse events.
        QCOMPARE(view.childAt(QPoint(250, 150)), surface);
        scrollTestDrag(surface, QPoint(250, 150), QPoint(-100, -60), false);
        // The offset runs against the pointer: dragging left and up by (100, 60) shows what lies
        // right and below.
        QCOMPARE(view.scrollOffset(), QPoint(100, 60));
        // Past the left edge the horizontal part stops while the vertical one follows.
        QTest::mouseMove(surface, QPoint(450, 100));
        // From the press at (250, 150) the pointer is now 200 to the right and 50 up. That would
        // give (-200, 50), and just the horizontal part is cut to 0.
        QCOMPARE(view.scrollOffset(), QPoint(0, 50));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(450, 100));
        // The view may coast after the release, so the final vertical offset is checked against
        // its range and not against one value.
        QTRY_VERIFY(!view.isCoasting());
        QVERIFY(view.scrollOffset().x() == 0);
        QVERIFY(view.scrollOffset().y() >= 0 &&
                view.scrollOffset().y() <= view.verticalScrollBar()->maximum());
    }

    void freeScrollOfContentThatFitsStaysPut()
    {
        auto *content = new QWidget;
        content->setMinimumSize(100, 80);
        FreeScrollView view(content);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        scrollTestDrag(view.dragSurface(), QPoint(150, 100), QPoint(-120, -90));
        QTRY_VERIFY(!view.isCoasting());
        // Content of 100 by 80 leaves no range in either direction, so neither the drag nor the
        // release may shift it.
        QCOMPARE(view.scrollOffset(), QPoint(0, 0));
    }
};

CORVANE_TEST_MAIN(TestScrollViews)

#include "tst_scroll_views.moc"
