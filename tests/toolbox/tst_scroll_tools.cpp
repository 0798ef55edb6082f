// The scrolling demonstrations: "Scroll Demo" (items that keep their height, the messages of a
// pull past either end, the tabs and the vertical pager with their notes) and "Page View" (the
// endless pager of day numbers, opened on today, swiped back a day).

#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "pages/toolbox/page_view/example_page.h"
#include "pages/toolbox/scroll/example_page.h"
#include "pages/toolbox/scroll/state_child.h"
#include "support/note_recorder.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "utils/extensions/date_time_ex.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/scroll/more_list_view.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/view_clock.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include "test_registry.h"

namespace {

// Drags `view` with the left button from `from` by `by` in a few moves and lets go.
void scrollToolDrag(QWidget *view, QPoint from, QPoint by)
{
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(view, from + by * step / 6);
    QTest::mouseRelease(view, Qt::LeftButton, {}, from + by);
}

// Shows `page` at a size with room for a few items.
bool showScrollToolPage(QWidget &page, QSize size = QSize(600, 700))
{
    page.resize(size);
    page.show();
    return QTest::qWaitForWindowExposed(&page);
}

QStringList pageTexts(QWidget *page)
{
    QStringList texts;
    if (const auto *own = qobject_cast<StyledText *>(page))
        texts.append(own->text());
    for (const StyledText *text : page->findChildren<StyledText *>())
        texts.append(text->text());
    return texts;
}

} // namespace

class TestScrollTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void itemHeights_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("height");
        QTest::newRow("0") << 0 << 200;
        QTest::newRow("1") << 1 << 400;
        QTest::newRow("2") << 2 << 100;
        QTest::newRow("3") << 3 << 200;
        QTest::newRow("19") << 19 << 400;
    }
    void itemHeights()
    {
        QFETCH(int, position);
        QFETCH(int, height);
        ThemeFixture themes;
        toolbox::scroll::ExamplePage page;
        QVERIFY(showScrollToolPage(page));
        QCOMPARE(page.items().size(), 20);
        toolbox::scroll::StateChild *item = page.items().at(position);
        QCOMPARE(item->position(), position);
        QCOMPARE(item->itemHeight(), height);
        QCOMPARE(item->height(), height);
    }

    // "Grow" adds 20; "Shrink" takes 20 while the item is higher than 40, so 60 goes to 40 and
    // stays there. The item notes its making and its going.
    void growAndShrink()
    {
        ThemeFixture themes;
        NoteRecorder recorder;
        {
            toolbox::scroll::StateChild item(7, 60);
            QVERIFY(showScrollToolPage(item, QSize(400, 60)));
            QTest::mouseClick(item.shrinkButton(), Qt::LeftButton);
            QCOMPARE(item.itemHeight(), 40);
            QCOMPARE(item.height(), 40);
            QTest::mouseClick(item.shrinkButton(), Qt::LeftButton);
            QCOMPARE(item.itemHeight(), 40);
            QTest::mouseClick(item.growButton(), Qt::LeftButton);
            QCOMPARE(item.itemHeight(), 60);
        }
        QCOMPARE(recorder.notes, (QStringList{"init 7", "dispose 7"}));
    }

    // Pulled past its top and past its bottom, the list says so for a second each (queued one
    // after the other); its items and what they were grown to survive the scrolling.
    void pullsPastBothEnds()
    {
        ThemeFixture themes;
        NoteRecorder recorder;
        toolbox::scroll::ExamplePage page;
        QVERIFY(showScrollToolPage(page));
        QCOMPARE(recorder.starting("init ").size(), 20);
        MoreListView *list = page.list();
        toolbox::scroll::StateChild *first = page.items().at(0);
        const int secondAt = page.items().at(1)->mapTo(&page, QPoint()).y();
        QTest::mouseClick(first->growButton(), Qt::LeftButton);
        // The item below moves down with the grown one.
        QTRY_COMPARE(page.items().at(1)->mapTo(&page, QPoint()).y(), secondAt + 20);
        scrollToolDrag(list, QPoint(200, 100), QPoint(0, 150));
        MessageBar *bar = MessageBar::of(&page);
        QVERIFY(bar);
        QTRY_COMPARE(bar->text(), QStringLiteral("More (Top) Requested"));
        QTRY_VERIFY(!list->isSettling());
        // Down to the very end with the wheel, then past it.
        for (int turn = 0; turn < 200 && list->scrollOffset() < list->maxScrollOffset(); ++turn) {
            QWheelEvent wheel(QPointF(200, 300), list->mapToGlobal(QPointF(200, 300)), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(list, &wheel);
        }
        QCOMPARE(list->scrollOffset(), list->maxScrollOffset());
        scrollToolDrag(list, QPoint(200, 500), QPoint(0, -150));
        QCOMPARE(bar->text(), QStringLiteral("More (Top) Requested"));
        QCOMPARE(bar->waiting(), 1);
        QCOMPARE(toolbox::scroll::ExamplePage::messageFor(MoreRequested{true}),
                 QStringLiteral("More (Bottom) Requested"));
        QCOMPARE(page.items().size(), 20);
        QCOMPARE(page.items().at(0)->itemHeight(), 220);
        QVERIFY(recorder.starting("dispose ").isEmpty());
    }

    // The tabs switch their views and note each change with the count before it; the vertical
    // pager moves a page per drag up to its third page and notes each move.
    void tabsAndVerticalPages()
    {
        ThemeFixture themes;
        NoteRecorder recorder;
        toolbox::scroll::ExamplePage page;
        QVERIFY(showScrollToolPage(page));
        QCOMPARE(page.frame()->topBar()->title(), QString());
        QCOMPARE(page.tabBar()->count(), 2);
        QCOMPARE(page.tabBar()->tabText(0), QStringLiteral("MoreListView"));
        QCOMPARE(page.tabBar()->tabText(1), QStringLiteral("Vertical Pages"));
        QCOMPARE(page.tabView()->currentWidget(), page.list());

        page.tabBar()->setCurrentIndex(1);
        QCOMPARE(page.tabView()->currentWidget(), page.pager());
        QCOMPARE(recorder.starting("Changes: "), QStringList{"Changes: 0"});
        QTRY_VERIFY(page.pager()->pageWidget(0));
        QCOMPARE(pageTexts(page.pager()->pageWidget(0)), QStringList{"First Page"});

        ChooserPager *pager = page.pager();
        const int length = pager->height();
        QVERIFY(length > 100);
        for (int drag = 0; drag < 3; ++drag) {
            const int before = pager->centredPage();
            scrollToolDrag(pager, QPoint(200, length - 40), QPoint(0, -length * 3 / 5));
            QTRY_VERIFY(!pager->pageController().isAnimating());
            QCOMPARE(pager->centredPage(), std::min(before + 1, 2));
        }
        QCOMPARE(*pager->pageController().position(), 2.0);
        QCOMPARE(pageTexts(pager->pageWidget(2)), QStringList{"Third Page"});
        QVERIFY(!pager->pageWidget(3));
        // The page widget fills the pager's width, one page per height.
        QCOMPARE(pager->pageWidget(2)->geometry(), QRect(0, 0, pager->width(), length));
        const QStringList moves = recorder.starting("Page Controller: ");
        QVERIFY(moves.size() > 3);
        QVERIFY(moves.first().startsWith("Page Controller: 0, "));
        QCOMPARE(moves.last(), QStringLiteral("Page Controller: %1, 2").arg(moves.size() - 1));

        page.tabBar()->setCurrentIndex(0);
        QCOMPARE(recorder.starting("Changes: "), (QStringList{"Changes: 0", "Changes: 1"}));
    }

    // "Page View" opens on today's day number with its date; a swipe to the right shows the
    // day before, and each move is noted.
    void pageViewSwipesBackADay()
    {
        ThemeFixture themes;
        NoteRecorder recorder;
        const QDateTime now(QDate(2026, 12, 15), QTime(10, 30));
        ViewClock::Override clock(now);
        const int today = DateTimeEx::intDay(now);
        toolbox::page_view::ExamplePage page;
        QVERIFY(showScrollToolPage(page, QSize(600, 500)));
        QCOMPARE(page.frame()->topBar()->title(), QStringLiteral("Page View"));
        ChooserPager *pager = page.pager();
        QCOMPARE(pager->centredPage(), today);
        QTRY_VERIFY(pager->pageWidget(today));
        QCOMPARE(pageTexts(pager->pageWidget(today)),
                 (QStringList{QString::number(today), "2026-12-15"}));

        scrollToolDrag(pager, QPoint(100, 200), QPoint(pager->width() * 3 / 5, 0));
        QTRY_VERIFY(!pager->pageController().isAnimating());
        QCOMPARE(pager->centredPage(), today - 1);
        QCOMPARE(pageTexts(pager->pageWidget(today - 1)),
                 (QStringList{QString::number(today - 1), "2026-12-14"}));
        const QStringList moves = recorder.starting("Page Controller: ");
        QVERIFY(!moves.isEmpty());
        QCOMPARE(moves.last(), QStringLiteral("Page Controller: %1").arg(today - 1));
    }
};

CORVANE_TEST_MAIN(TestScrollTools)
#include "tst_scroll_tools.moc"
