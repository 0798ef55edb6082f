#include "widgets/general/strip/item_list_view.h"
#include "widgets/general/strip/item_scroll_controller.h"
#include "widgets/general/strip/item_scroll_physics.h"

#include <QLabel>
#include <QTest>

#include "test_registry.h"

namespace {

// A strip of numbered labels in a window of the given width.
struct StripRig
{
    explicit StripRig(int initialIndex, int width)
        : controller(initialIndex),
          view(&controller, [](QWidget *context, int index, const ItemConstraints &) {
              return new QLabel(QString::number(index), context);
          })
    {
        view.resize(width, 40);
    }

    void show()
    {
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    ItemScrollController controller;
    ItemListView view;
};

} // namespace

class TestItemStrip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void widths_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("extent");
        QTest::newRow("111") << 111.0 << 1 << 111.0;
        QTest::newRow("112") << 112.0 << 1 << 112.0;
        QTest::newRow("168") << 168.0 << 3 << 56.0;
        QTest::newRow("279") << 279.0 << 3 << 93.0;
        QTest::newRow("300") << 300.0 << 5 << 60.0;
        QTest::newRow("420") << 420.0 << 7 << 60.0;
        // Narrower than one unit: still one item, as wide as the strip.
        QTest::newRow("30") << 30.0 << 1 << 30.0;
    }

    void widths()
    {
        QFETCH(double, width);
        QFETCH(int, count);
        QFETCH(double, extent);
        ItemScrollController controller(5);
        controller.setSize(width);
        QCOMPARE(controller.visibleCount(), count);
        QCOMPARE(controller.itemExtent(), extent);
    }

    // Before a strip shows it, the view is worked out from the initial index.
    void initialView()
    {
        ItemScrollController controller(1000);
        QCOMPARE(controller.offset(), 56.0 * 1000 - 28);
        QCOMPARE(controller.view(), (ItemScrollView{1000, 1000, 1}));
        controller.jumpToCenter(5);
        controller.jumpInView(5);
        QCOMPARE(controller.view(), (ItemScrollView{1000, 1000, 1}));
    }

    // Index 1000 in 300: items 998 to 1002, 1000 in the middle, 60 each; widened to 420 it
    // stays in the middle.
    void firstFrameAndWidening()
    {
        StripRig rig(1000, 300);
        rig.show();
        QTRY_COMPARE(rig.controller.view(), (ItemScrollView{998, 1003, 5}));
        QVERIFY(!rig.controller.pendingView());
        QWidget *middle = rig.view.itemWidget(1000);
        QVERIFY(middle);
        QCOMPARE(middle->geometry(), QRect(120, 0, 60, 40));
        QCOMPARE(rig.view.builtIndexes(), (QList<int>{998, 999, 1000, 1001, 1002}));

        rig.view.resize(420, 40);
        QTRY_COMPARE(rig.controller.view(), (ItemScrollView{997, 1004, 7}));
        QCOMPARE(rig.view.itemWidget(1000)->geometry(), QRect(180, 0, 60, 40));
    }

    // A width set while no strip shows the controller (a strip laid out before it is shown)
    // still puts the initial item in the middle once one shows it, however long after.
    void widthBeforeAnyStrip()
    {
        StripRig rig(1000, 300);
        rig.controller.setSize(300);
        QCoreApplication::sendPostedEvents();
        QTest::qWait(0);
        QCOMPARE(rig.controller.pendingView(), (ItemScrollView{1000, 1000, 1}));
        rig.show();
        QTRY_COMPARE(rig.controller.view(), (ItemScrollView{998, 1003, 5}));
        QVERIFY(!rig.controller.pendingView());
    }

    // Two width changes in one turn keep the middle item of before the first.
    void twoWidthChangesInOneTurn()
    {
        StripRig rig(50, 300);
        rig.show();
        QTRY_COMPARE(rig.controller.view(), (ItemScrollView{48, 53, 5}));
        rig.controller.setSize(420);
        rig.controller.setSize(540);
        QCOMPARE(rig.controller.pendingView(), (ItemScrollView{48, 53, 5}));
        QTRY_VERIFY(!rig.controller.pendingView());
        const ItemScrollView v = rig.controller.view();
        QCOMPARE(v.first + v.count / 2, 50);
    }

    void jumps()
    {
        StripRig rig(1000, 300);
        rig.show();
        QTRY_COMPARE(rig.controller.view(), (ItemScrollView{998, 1003, 5}));
        rig.controller.jumpInView(1001);
        QCOMPARE(rig.controller.view(), (ItemScrollView{998, 1003, 5}));
        rig.controller.jumpInView(1003);
        QCOMPARE(rig.controller.view(), (ItemScrollView{999, 1004, 5}));
        rig.controller.jumpInView(990);
        QCOMPARE(rig.controller.view(), (ItemScrollView{990, 995, 5}));
        rig.controller.jumpToCenter(8'400'000);
        QCOMPARE(rig.controller.view(), (ItemScrollView{8'399'998, 8'400'003, 5}));
        QCOMPARE(rig.view.itemWidget(8'400'000)->geometry(), QRect(120, 0, 60, 40));
        // The strip starts at item 0.
        rig.controller.jumpToCenter(0);
        QCOMPARE(rig.controller.offset(), 0.0);
    }

    void snapTargets_data()
    {
        QTest::addColumn<double>("itemsPast");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("target");
        const double fast = ItemScrollPhysics::velocityTolerance() * 2;
        QTest::newRow("0.3 past, moving on") << 10.3 << fast << 11.0;
        QTest::newRow("0.3 past, moving back") << 10.3 << -fast << 10.0;
        QTest::newRow("0.8 past, moving back") << 10.8 << -fast << 10.0;
        QTest::newRow("0.4 past, still") << 10.4 << 0.0 << 10.0;
        QTest::newRow("0.5 past, still") << 10.5 << 0.0 << 11.0;
        QTest::newRow("0.6 past, slow") << 10.6 << fast / 4 << 11.0;
        QTest::newRow("on a boundary") << 10.0 << 0.0 << -1.0;
        QTest::newRow("at the start, moving back") << 0.0 << -fast << -1.0;
    }

    void snapTargets()
    {
        QFETCH(double, itemsPast);
        QFETCH(double, velocity);
        QFETCH(double, target);
        ItemScrollController controller;
        controller.setSize(300);
        const ItemScrollPhysics physics(&controller);
        const auto settled = physics.settleTarget(itemsPast * 60, velocity);
        if (target < 0)
            QVERIFY(!settled);
        else
            QCOMPARE(settled, std::optional<double>(target * 60));
    }

    // Let go between items: the spring brings the strip to rest exactly on a boundary.
    void releaseSettles()
    {
        StripRig rig(20, 300);
        rig.show();
        QTRY_COMPARE(rig.controller.view(), (ItemScrollView{18, 23, 5}));
        rig.controller.jumpTo(18 * 60 + 25);
        rig.view.release(0);
        QVERIFY(rig.view.isSettling());
        QTRY_VERIFY(!rig.view.isSettling());
        QCOMPARE(rig.controller.offset(), 18 * 60.0);
        rig.view.release(ItemScrollPhysics::velocityTolerance() * 3);
        QTRY_VERIFY(!rig.view.isSettling());
        QCOMPARE(rig.controller.offset(), 18 * 60.0 + 60);
    }

    // A drag with the mouse moves the strip and ends on whole items.
    void dragEndsOnItems()
    {
        StripRig rig(20, 300);
        rig.show();
        QTRY_COMPARE(rig.controller.view(), (ItemScrollView{18, 23, 5}));
        QTest::mousePress(&rig.view, Qt::LeftButton, {}, QPoint(200, 20));
        QTest::mouseMove(&rig.view, QPoint(180, 20));
        QTest::mouseMove(&rig.view, QPoint(160, 20));
        QTest::qWait(150);
        QTest::mouseRelease(&rig.view, Qt::LeftButton, {}, QPoint(160, 20));
        QTRY_VERIFY(!rig.view.isSettling());
        QCOMPARE(rig.controller.offset(), 19 * 60.0);
    }
};

CORVANE_TEST_MAIN(TestItemStrip)
#include "tst_item_strip.moc"
