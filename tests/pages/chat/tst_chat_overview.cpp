#include "framework/registry.h"
#include "pages/chat/chat_message_row.h"
#include "pages/chat_service/chat_service_bar.h"
#include "pages/chat_service/chat_service_controller.h"
#include "pages/chat_service/chat_service_page.h"
#include "support/process_state.h"
#include "utils/corvane/chat/chat_service_mode_info.h"
#include "utils/corvane/chat_rig.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/general/busy/fading_circle.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/menu/menu_icon_row_value.h"
#include "widgets/general/scroll/drag_axis_lock.h"
#include "widgets/general/scroll/swipe_row.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/provider.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

#include "test_registry.h"

namespace {

// The overview as the services page holds it: a menu controller and roll-up bars above it.
struct ChatOverviewHost
{
    QWidget window;
    MMenuController menu;
    RollupController rollup;
    QPointer<ChatServicePage> page;

    ChatOverviewHost()
    {
        Registry::put<MMenuController>(&menu);
        Provider::provide<RollupController>(&window, &rollup);
        auto *layout = new QVBoxLayout(&window);
        page = new ChatServicePage;
        layout->addWidget(page);
        window.resize(600, 700);
        window.show();
    }
    ~ChatOverviewHost() { delete page.data(); }

    QWidget *quickView() { return page->menuProvider(page, menu, TitleBarInfo{}); }
    static QStringList rowTexts(QWidget *menuView)
    {
        QStringList texts;
        for (MenuIconRowValue *row : menuView->findChildren<MenuIconRowValue *>())
            texts << row->label()->text();
        return texts;
    }
};

// Two unread messages of one author and one of another in the channel of project 55, one
// read message that the unread list leaves out.
void chatOverviewMessages(ChatRig &rig)
{
    rig.chat.addChannel(FakeChat::channel(2, 55, 901, 55));
    const QStringList posters{"23", "23", "24", "23"};
    for (int i = 0; i < posters.size(); ++i) {
        Json message = FakeChat::message(8000 + i, 901, posters[i], ChatRig::postMs(i),
                                         QStringLiteral("Overview %1").arg(i));
        message["read"] = i == 0;
        rig.chat.addMessage(901, message);
    }
}

// `count` unread messages in the channel of project 55, from two authors in turns.
void chatOverviewManyMessages(ChatRig &rig, int count)
{
    rig.chat.addChannel(FakeChat::channel(2, 55, 901, 55));
    for (int i = 0; i < count; ++i) {
        Json message =
            FakeChat::message(8100 + i, 901, i % 2 ? "23" : "24", ChatRig::postMs(i % 60),
                              QStringLiteral("Overview line %1").arg(i));
        message["read"] = false;
        rig.chat.addMessage(901, message);
    }
}

} // namespace

// The chat overview: the mode bar, the quick-view menu, the rows and swiping them read.
class TestChatOverview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    // The mode's icon shows on the blue pill: the star and the flame in their own colours, the
    // "@" (drawn in the pill's very blue) in the label's.
    void modeIconShowsOnThePill_data()
    {
        QTest::addColumn<int>("modeValue");
        QTest::newRow("unread: the star") << int(ChatServiceMode::unread);
        QTest::newRow("hot: the flame") << int(ChatServiceMode::hot);
        QTest::newRow("you're mentioned: the @") << int(ChatServiceMode::yourMentioned);
    }
    void modeIconShowsOnThePill()
    {
        QFETCH(int, modeValue);
        const auto mode = ChatServiceMode(modeValue);
        ChatRig rig;
        QVERIFY(rig.signedIn);
        ChatServiceController controller;
        controller.setMode(mode);
        QWidget window;
        auto *bar = new ChatServiceBar(&controller, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(bar->mode(), mode);
        QTRY_VERIFY(bar->icon());
        const QImage pill = bar->pill()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor ground = bar->pill()->backgroundColor();
        const QRect icon(bar->icon()->mapTo(bar->pill(), QPoint(0, 0)), bar->icon()->size());
        // The share of the icon's box that stands apart from the pill.
        int apart = 0;
        for (int y = icon.top(); y <= icon.bottom(); ++y) {
            for (int x = icon.left(); x <= icon.right(); ++x) {
                const QColor pixel = pill.pixelColor(x, y);
                if (std::abs(pixel.red() - ground.red()) +
                        std::abs(pixel.green() - ground.green()) +
                        std::abs(pixel.blue() - ground.blue()) >
                    120)
                    ++apart;
            }
        }
        QVERIFY2(apart * 10 >= icon.width() * icon.height(),
                 qPrintable(QStringLiteral("%1 of %2 pixels stand apart")
                                .arg(apart)
                                .arg(icon.width() * icon.height())));
    }

    // The arrow that says the pill opens a menu stands out from the pill's blue as its label
    // does: a contrast of at least 3 to 1, as a control's picture needs.
    void arrowStandsOutOnThePill()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        ChatServiceController controller;
        QWidget window;
        auto *bar = new ChatServiceBar(&controller, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(bar->arrow());
        const QImage pill = bar->pill()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto luminance = [](const QColor &colour) {
            const auto channel = [](double value) {
                return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
                   0.0722 * channel(colour.blueF());
        };
        const double ground = luminance(bar->pill()->backgroundColor());
        const QRect arrow(bar->arrow()->mapTo(bar->pill(), QPoint(0, 0)), bar->arrow()->size());
        double best = 1;
        for (int y = arrow.top(); y <= arrow.bottom(); ++y) {
            for (int x = arrow.left(); x <= arrow.right(); ++x) {
                const double ink = luminance(pill.pixelColor(x, y));
                best =
                    std::max(best, (std::max(ink, ground) + 0.05) / (std::min(ink, ground) + 0.05));
            }
        }
        QVERIFY2(best >= 3, qPrintable(QStringLiteral("the arrow's contrast is %1").arg(best)));
    }

    void listsTheUnreadMode()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatOverviewMessages(rig);
        ChatOverviewHost host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QCOMPARE(ChatServiceController::instance().mode(), ChatServiceMode::unread);
        // The bar among the roll-up bars, busy until the list has loaded.
        QTRY_COMPARE(host.rollup.serviceBar(), host.page->serviceBar());
        ChatServiceBar *bar = host.page->serviceBar();
        QTRY_VERIFY(!bar->busy());
        QTRY_COMPARE(bar->text(), QString("Unread (3)"));
        // A header, then the three unread messages oldest first, one author's run joined.
        QTRY_COMPARE(host.page->rows().size(), 4);
        const QList<ChatMessageRow *> rows = host.page->messageRows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0]->message()->msgId(), 8001);
        QCOMPARE(rows[2]->message()->msgId(), 8003);
        QCOMPARE(rows[0]->joinsAbove(), false);
        QCOMPARE(rows[0]->joinsBelow(), false);
        QCOMPARE(rows[1]->joinsBelow(), false);
        QCOMPARE(rows[2]->joinsAbove(), false);
        const auto requests = rig.gatewayArgs(QStringLiteral("chat.getMessagesByProject"));
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.last().value("msg-mode", Json()), Json("unread"));
        // The bar opens the quick-view menu.
        QTest::mouseClick(bar->pill(), Qt::LeftButton);
        QCOMPARE(host.menu.value(), MenuType::chatQuickView);
    }

    void quickViewMenu()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatOverviewMessages(rig);
        // The unread list answers late: until then its count is "*".
        rig.service().answerGateway(
            QStringLiteral("chat.getMessagesByProject"),
            GatewayAnswer::json(Json{{"channels", Json::array()}}).delayed(300), FakeService::Once);
        ChatOverviewHost host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        host.menu.setValue(MenuType::chatQuickView);
        std::unique_ptr<QWidget> early(host.quickView());
        QCOMPARE(ChatOverviewHost::rowTexts(early.get()),
                 (QStringList{"Unread (*)", "Hot (*)", "Tagged", "You're mentioned",
                              "You're questions", "Open questions", "Activity"}));
        QTRY_VERIFY(host.page->serviceBar()->busy());
        QTRY_VERIFY(!ChatServiceModes::info(ChatServiceMode::unread).firstLoad());

        // Picking "Hot" asks its list once, keeps it for the next opening and closes the menu.
        std::unique_ptr<QWidget> menu(host.quickView());
        const auto rows = menu->findChildren<MenuIconRowValue *>();
        QCOMPARE(rows[0]->state(), PillBoxState::on);
        QCOMPARE(rows[1]->state(), PillBoxState::off);
        QCOMPARE(rows[2]->state(), PillBoxState::disabled);
        QVERIFY(!rows[2]->options().onTap);
        rig.service().clearRequests();
        QTest::mouseClick(rows[1], Qt::LeftButton);
        QCOMPARE(host.menu.value(), MenuType::none);
        QCOMPARE(ChatServiceController::instance().mode(), ChatServiceMode::hot);
        QCOMPARE(ChatServiceController::savedMode(), ChatServiceMode::hot);
        QTRY_COMPARE(rig.gatewayArgs(QStringLiteral("chat.getMessagesByProject")).size(), 1);
        QTest::qWait(100);
        const auto asked = rig.gatewayArgs(QStringLiteral("chat.getMessagesByProject"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().value("msg-mode", Json()), Json("hold"));
        QTRY_COMPARE(host.page->serviceBar()->mode(), ChatServiceMode::hot);

        // Leaving the section and coming back shows the mode picked.
        host.page->hide();
        QCOMPARE(ChatServiceController::instance().mode(), ChatServiceMode::unknown);
        QCOMPARE(host.menu.menuBuilderCount(), 0);
        QTRY_VERIFY(!host.rollup.serviceBar());
        host.page->show();
        QCOMPARE(ChatServiceController::instance().mode(), ChatServiceMode::hot);
        QCOMPARE(host.menu.menuBuilderCount(), 1);
        QTRY_COMPARE(host.rollup.serviceBar(), host.page->serviceBar());
    }

    // A reload keeps the count of the last list, with the busy mark beside it; with no load
    // running nothing spins, also while no list has loaded yet. A read shows in the count at
    // once, without waiting for a new list.
    void barCountAndBusyMark()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatOverviewMessages(rig);
        ChatOverviewHost host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        ChatServiceBar *bar = host.page->serviceBar();
        QTRY_COMPARE(bar->text(), QString("Unread (3)"));
        QTRY_VERIFY(!bar->busy());

        rig.service().answerGateway(
            QStringLiteral("chat.getMessagesByProject"),
            GatewayAnswer::json(Json{{"channels", Json::array()}}).delayed(400), FakeService::Once);
        ChatServiceModes::info(ChatServiceMode::unread).forceUpdate();
        QTRY_VERIFY(bar->busy());
        QCOMPARE(bar->text(), QString("Unread (3)"));
        QTRY_VERIFY(!bar->busy());
        QTRY_COMPARE(bar->text(), QString("Unread (0)"));

        // The session's lists are forgotten: no count, and nothing spins while nothing loads.
        ChatServiceModes::info(ChatServiceMode::unread).forget();
        QTRY_COMPARE(bar->text(), QString("Unread ()"));
        QVERIFY(!bar->busy());
    }

    void readShowsInTheCountAtOnce()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatOverviewMessages(rig);
        ChatOverviewHost host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        ChatServiceBar *bar = host.page->serviceBar();
        QTRY_COMPARE(bar->text(), QString("Unread (3)"));
        QTRY_COMPARE(host.page->messageRows().size(), 3);
        rig.service().clearRequests();
        const QSharedPointer<ChatMessage> message = host.page->messageRows().first()->message();
        QVERIFY(await(message->setRead(true)));
        QTRY_COMPARE(bar->text(), QString("Unread (2)"));
        QVERIFY(rig.gatewayArgs(QStringLiteral("chat.getMessagesByProject")).isEmpty());
    }

    // The quick view shows the counts of modes nobody listens to: showing it loads them when
    // the chat moved since (or never loaded), and it is drawn again with the new count.
    void quickViewRefreshesTheOtherCounts()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatOverviewMessages(rig);
        Json held = FakeChat::message(8010, 901, "24", ChatRig::postMs(10), "Held");
        held["hold"] = 1;
        rig.chat.addMessage(901, held);
        ChatOverviewHost host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QTRY_COMPARE(host.page->serviceBar()->text(), QString("Unread (4)"));
        QVERIFY(ChatServiceModes::info(ChatServiceMode::hot).firstLoad());

        QSignalSpy redrawn(&host.menu, &MMenuController::changed);
        host.menu.setValue(MenuType::chatQuickView);
        std::unique_ptr<QWidget> first(host.quickView());
        QCOMPARE(ChatOverviewHost::rowTexts(first.get()).at(1), QString("Hot (*)"));
        QTRY_VERIFY(!ChatServiceModes::info(ChatServiceMode::hot).firstLoad());
        QTRY_VERIFY(redrawn.size() >= 2);
        std::unique_ptr<QWidget> second(host.quickView());
        QCOMPARE(ChatOverviewHost::rowTexts(second.get()).at(1), QString("Hot (1)"));
    }

    void swipeInTheUnreadMode()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatOverviewMessages(rig);
        ChatOverviewHost host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QTRY_COMPARE(host.page->messageRows().size(), 3);

        // Refused: the row comes back.
        rig.service().answerGateway(QStringLiteral("chat.clearmessages"),
                                    GatewayAnswer::error(QStringLiteral("not now")),
                                    FakeService::Once);
        ChatMessageRow *row = host.page->messageRows().first();
        const QSharedPointer<ChatMessage> message = row->message();
        swipeOverviewRow(row);
        QTRY_COMPARE(rig.gatewayArgs(QStringLiteral("chat.clearmessages")).size(), 1);
        QTRY_VERIFY(!message->read());
        QTRY_COMPARE(host.page->messageRows().size(), 3);
        QTRY_COMPARE(host.page->messageRows().first()->message(), message);
        QTRY_VERIFY(host.page->messageRows().first()->swipeRow());
        QCOMPARE(host.page->messageRows().first()->swipeRow()->state(), SwipeRow::State::idle);

        // Taken: the row shrinks away and the list leaves the message out.
        swipeOverviewRow(host.page->messageRows().first());
        QTRY_COMPARE(rig.gatewayArgs(QStringLiteral("chat.clearmessages")).size(), 2);
        QTRY_VERIFY(message->read());
        QTRY_COMPARE(host.page->messageRows().size(), 2);
        QTRY_COMPARE(host.page->serviceBar()->text(), QString("Unread (2)"));
    }

    // A drag of the list rolls the bars up with the list's movement, the list following the
    // pointer all the way; the release snaps the bars closed after an upward drag and open
    // after a downward one. The row under the pointer stays the same view throughout.
    void dragRollsTheBarsUpAndReleaseSnaps()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatOverviewManyMessages(rig, 30);
        ChatOverviewHost host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QTRY_COMPARE(host.page->messageRows().size(), 30);
        QTRY_COMPARE(host.rollup.serviceBar(), host.page->serviceBar());
        const double barsHeight = host.rollup.height();
        QVERIFY(barsHeight > 0 && barsHeight < 95);
        QScrollBar *scroll = host.page->list()->verticalScrollBar();
        QTRY_VERIFY(scroll->maximum() > 200);
        scroll->setValue(100);
        QWindow *window = host.window.windowHandle();

        // The pointer goes down in the middle of the list, on a message.
        QWidget *viewport = host.page->list()->viewport();
        const QPoint start = viewport->mapTo(&host.window, viewport->rect().center());
        QPointer<ChatMessageRow> pressed = overviewRowAt(viewport, viewport->rect().center());
        QVERIFY(pressed);
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 19; ++step)
            QTest::mouseMove(window, start - QPoint(0, 5 * step));
        QCOMPARE(scroll->value(), 195);
        QVERIFY(host.rollup.dragging());
        QCOMPARE(host.rollup.offset(), barsHeight);
        QVERIFY(pressed);
        QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(0, 95));
        QVERIFY(!host.rollup.dragging());
        QCOMPARE(host.rollup.offset(), barsHeight);

        // Half way down and let go: open again.
        const QPoint again = start;
        pressed = overviewRowAt(viewport, viewport->rect().center());
        QVERIFY(pressed);
        QTest::mousePress(window, Qt::LeftButton, {}, again);
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(window, again + QPoint(0, 4 * step));
        QCOMPARE(scroll->value(), 195 - 24);
        QCOMPARE(host.rollup.offset(), std::max(0.0, barsHeight - 24));
        QTest::mouseRelease(window, Qt::LeftButton, {}, again + QPoint(0, 24));
        QCOMPARE(host.rollup.offset(), 0.0);
        QVERIFY(pressed);
    }

    // The list ends at its last row: scrolled to the end, the last row's bottom is the
    // viewport's bottom; a short list stands at the top and does not scroll.
    void listEndsAtTheLastRow_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("long") << 30;
        QTest::newRow("short") << 2;
    }
    void listEndsAtTheLastRow()
    {
        QFETCH(int, count);
        ChatRig rig;
        QVERIFY(rig.signedIn);
        chatOverviewManyMessages(rig, count);
        ChatOverviewHost host;
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QTRY_COMPARE(host.page->messageRows().size(), count);
        QScrollArea *list = host.page->list();
        QWidget *last = host.page->rows().last();
        const auto lastBottom = [&] {
            return last->mapTo(list->viewport(), QPoint(0, last->height())).y();
        };
        QTRY_VERIFY(last->isVisible() && last->height() > 20);
        QTRY_VERIFY(list->widget()->height() == last->geometry().bottom() + 1);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        if (count > 10) {
            QVERIFY(list->verticalScrollBar()->maximum() > 0);
            QCOMPARE(lastBottom(), list->viewport()->height());
        } else {
            QCOMPARE(list->verticalScrollBar()->maximum(), 0);
            QVERIFY(lastBottom() < list->viewport()->height());
        }
        // Narrower, the rows grow taller and the end stays at the last row.
        host.window.resize(380, 700);
        QTRY_VERIFY(list->widget()->height() == last->geometry().bottom() + 1);
        QTRY_COMPARE(list->widget()->width(), list->viewport()->width());
    }

private:
    static ChatMessageRow *overviewRowAt(QWidget *viewport, QPoint at)
    {
        for (QWidget *view = viewport->childAt(at); view; view = view->parentWidget()) {
            if (auto *row = qobject_cast<ChatMessageRow *>(view))
                return row;
        }
        return nullptr;
    }

    static void swipeOverviewRow(ChatMessageRow *row)
    {
        QWidget *front = row->swipeRow()->front();
        const QPoint start = front->mapToGlobal(QPoint(30, 10));
        QTest::mousePress(front, Qt::LeftButton, {}, QPoint(30, 10));
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(front, front->mapFromGlobal(start + QPoint(-45 * step, 0)));
        QTest::mouseRelease(front, Qt::LeftButton, {},
                            front->mapFromGlobal(start + QPoint(-360, 0)));
    }
};

CORVANE_TEST_MAIN(TestChatOverview)
#include "tst_chat_overview.moc"
