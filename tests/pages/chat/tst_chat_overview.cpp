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
#include "widgets/general/menu/menu_icon_row_value.h"
#include "widgets/general/scroll/swipe_row.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/provider.h"

#include <QTest>
#include <QVBoxLayout>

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

} // namespace

// The chat overview: the mode bar, the quick-view menu, the rows and swiping them read.
class TestChatOverview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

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
        QVERIFY(host.page->serviceBar()->busy());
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

private:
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
