#include "chat_rig.h"
#include "support/json_print.h"
#include "support/process_state.h"
#include "support/test_metatypes.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/chat/chat_links.h"
#include "utils/corvane/chat/chat_service_mode.h"
#include "utils/corvane/chat/chat_service_mode_info.h"
#include "utils/corvane/chat/tracked_chat_links.h"
#include "utils/corvane/project.h"
#include "utils/corvane/project_filter.h"
#include "utils/settings/settings.h"

#include <QSignalSpy>
#include <QTest>

#include "test_registry.h"

namespace {

// A message of the double with its read flag and hold.
Json chatModesMessage(qint64 id, qint64 uid, int minute, bool read, int hold = 0,
                      const QString &text = QStringLiteral("Hello"))
{
    Json message = FakeChat::message(id, uid, QStringLiteral("23"), ChatRig::postMs(minute), text);
    message["read"] = read;
    message["hold"] = hold;
    return message;
}

// What the rows of a list say: "h<uid>" for a channel's header, the message id otherwise.
QStringList chatModesRows(const QList<ChatModeRow> &rows)
{
    QStringList texts;
    for (const ChatModeRow &row : rows)
        texts << (row.isHeader() ? QStringLiteral("h%1").arg(row.channel->uid())
                                 : QString::number(row.message->msgId()));
    return texts;
}

// Loads a mode now and waits until its run has finished.
void chatModesLoad(ChatServiceModeInfo &info)
{
    QSignalSpy loading(&info.loadingNotifier(), &ChangeNotifier::changed);
    info.forceUpdate();
    QTRY_COMPARE(loading.count(), 2); // started and finished
    QTRY_VERIFY(!info.isUpdating());
}

} // namespace

// The chat overview's modes, the lists they build for the project filter, and the summaries of
// a discussion.
class TestChatModes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init() { await(Settings::instance().settled()); }
    void cleanup()
    {
        ProjectFilter::instance().setProject({});
        ProcessState::reset();
    }

    // The menu offers seven modes; only three of them can be picked.
    void theModes()
    {
        using M = ChatServiceMode;
        QCOMPARE(ChatServiceModes::activeValues(),
                 (QList<M>{M::unread, M::hot, M::tagged, M::yourMentioned, M::yourQuestions,
                           M::openQuestions, M::activity}));
        QList<M> selectable;
        for (M mode : ChatServiceModes::activeValues()) {
            if (!ChatServiceModes::fields(mode).disabled)
                selectable << mode;
        }
        QCOMPARE(selectable, (QList<M>{M::unread, M::hot, M::yourMentioned}));
        QCOMPARE(ChatServiceModes::messageMode(M::hot), QString("hold"));
        QCOMPARE(ChatServiceModes::label(M::yourMentioned), QString("You're mentioned"));
        QCOMPARE(enumQualified(M::unreadNoMentions), QString("ChatServiceMode.unreadNoMentions"));
        QCOMPARE(ChatServiceModes::icon(M::unknown).member, QString("appPicker"));

        // The quiet unread mode loads as the unread one does, with lists of its own.
        QCOMPARE(ChatServiceModes::info(M::unreadNoMentions).mode(), M::unread);
        QVERIFY(&ChatServiceModes::info(M::unreadNoMentions) != &ChatServiceModes::info(M::unread));
        QCOMPARE(&ChatServiceModes::info(M::hot), &ChatServiceModes::info(M::hot));
    }

    // Under a project filter only that project's channels are listed and counted; a channel
    // none of whose messages passes leaves the list, and reading a message drops the rows.
    void unreadListUnderAProjectFilter()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        rig.chat.addChannel(FakeChat::channel(2, 55, 901, 55));
        rig.chat.addMessage(901, chatModesMessage(4567, 901, 0, true));
        rig.chat.addMessage(901, chatModesMessage(4569, 901, 2, false));
        rig.chat.addMessage(901, chatModesMessage(4568, 901, 1, false));
        rig.chat.addChannel(FakeChat::channel(2, 56, 902, 56));
        rig.chat.addMessage(902, chatModesMessage(4570, 902, 3, false));
        rig.chat.addChannel(FakeChat::channel(9, 77, 903, 55));
        rig.chat.addMessage(903, chatModesMessage(4571, 903, 4, false));
        const QString command = QStringLiteral("chat.getMessagesByProject");

        ChatServiceModeInfo info(ChatServiceMode::unread);
        QVERIFY(info.firstLoad());
        QVERIFY(!info.getList().has_value());

        chatModesLoad(info);
        QCOMPARE(rig.gatewayArgs(command).last(),
                 (Json{{"id", nullptr}, {"msg-mode", "unread"}, {"type", nullptr}}));
        QCOMPARE(chatModesRows(*info.getList()),
                 (QStringList{"h901", "4568", "4569", "h902", "4570", "h903", "4571"}));
        QCOMPARE(info.count(), 4);

        // Picked a project: the loaded channels of the others are neither listed nor counted.
        ProjectFilter::instance().setProject(Project::shared(Json(55)));
        info.updateList();
        QCOMPARE(chatModesRows(*info.getList()),
                 (QStringList{"h901", "4568", "4569", "h903", "4571"}));
        QCOMPARE(info.count(), 3);

        // Read elsewhere in the client: the cached rows go, the listeners hear of it, and the
        // channel without an unread message is out until the next load.
        QSignalSpy changed(&info, &ChatServiceModeInfo::changed);
        const QSharedPointer<ChatMessage> message = ChatChannel::fromUid(903)->message(4571);
        QVERIFY(await(message->setRead(true)));
        QVERIFY(changed.count() >= 1);
        QCOMPARE(chatModesRows(*info.getList()), (QStringList{"h901", "4568", "4569"}));
        QCOMPARE(info.count(), 2);
        QCOMPARE(info.channels().size(), 2); // 902 stays: it was only filtered out

        // The next load asks for the project.
        chatModesLoad(info);
        QCOMPARE(rig.gatewayArgs(command).last(),
                 (Json{{"id", 55}, {"msg-mode", "unread"}, {"type", nullptr}}));
        QCOMPARE(chatModesRows(*info.getList()), (QStringList{"h901", "4568", "4569"}));

        // At sign-out the lists forget the session's channels.
        await(Corvane::instance().logout());
        QVERIFY(info.firstLoad());
        QVERIFY(!info.getList().has_value());
        QVERIFY(info.channels().isEmpty());
    }

    // Each mode asks its own command, or none, and filters by its own rule.
    void theModesAskAndFilter()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        rig.chat.addChannel(FakeChat::channel(2, 55, 901, 55));
        rig.chat.addMessage(901, chatModesMessage(4567, 901, 0, true, 1));
        rig.chat.addMessage(901, chatModesMessage(4568, 901, 1, false, 0));
        rig.chat.addMessage(
            901, chatModesMessage(4569, 901, 2, false, 3,
                                  QStringLiteral("<a class=\"m\" href=\"avatar://persona?id=17\">"
                                                 "@Ann</a> look")));
        Json mention = rig.chat.messageOf(4569);
        mention["people_tags"] = "chat_mention_recipient,17";
        rig.chat.addMessage(901, mention);

        ChatServiceModeInfo hot(ChatServiceMode::hot);
        chatModesLoad(hot);
        QCOMPARE(rig.gatewayArgs(QStringLiteral("chat.getMessagesByProject")).last()["msg-mode"],
                 Json("hold"));
        QCOMPARE(chatModesRows(*hot.getList()), (QStringList{"h901", "4567", "4569"}));

        ChatServiceModeInfo mentioned(ChatServiceMode::yourMentioned);
        chatModesLoad(mentioned);
        QCOMPARE(rig.gatewayArgs(QStringLiteral("chat.getMessagesbyMentioning")).last(),
                 (Json{{"project-id", nullptr}, {"tag", "chat_mention_recipient"}}));
        QCOMPARE(chatModesRows(*mentioned.getList()), (QStringList{"h901", "4569"}));

        // A mode without a server list finishes its first run with an empty list.
        rig.service().clearRequests();
        ChatServiceModeInfo tagged(ChatServiceMode::tagged);
        chatModesLoad(tagged);
        QVERIFY(tagged.getList().has_value());
        QVERIFY(tagged.getList()->isEmpty());
        QVERIFY(rig.service().gatewayBatches().isEmpty());
    }

    // A listened mode loads when the chat change value moves, and only then; a failed load
    // keeps the channels and still ends the loading.
    void listeningFollowsTheChatValue()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        rig.chat.addChannel(FakeChat::channel(2, 55, 901, 55));
        rig.chat.addMessage(901, chatModesMessage(4568, 901, 1, false));
        Corvane &client = Corvane::instance();
        const QString command = QStringLiteral("chat.getMessagesByProject");

        ChatServiceModeInfo info(ChatServiceMode::unread);
        QObject screen;
        info.addListener(&screen);
        chatModesLoad(info);
        QCOMPARE(rig.gatewayArgs(command).size(), 1);

        // The same value and filter: nothing to load.
        info.update();
        QTest::qWait(60);
        QCOMPARE(rig.gatewayArgs(command).size(), 1);

        client.changes()["chat"] = 5;
        client.chatNotifier().notifyListeners();
        QTRY_COMPARE(rig.gatewayArgs(command).size(), 2);
        QTRY_VERIFY(!info.isUpdating());
        QCOMPARE(info.chatValue(), std::optional<qint64>(5));

        rig.service().answerGateway(command, GatewayAnswer::error("Boom"), FakeService::Once);
        QSignalSpy loading(&info.loadingNotifier(), &ChangeNotifier::changed);
        info.forceUpdate();
        QTRY_COMPARE(rig.gatewayArgs(command).size(), 3);
        QTRY_COMPARE(loading.count(), 2);
        QVERIFY(!info.loading());
        QCOMPARE(info.channels().size(), 1);

        // A screen that goes away stops the following.
        info.removeListener(&screen);
        client.changes()["chat"] = 6;
        client.chatNotifier().notifyListeners();
        QTest::qWait(60);
        QCOMPARE(rig.gatewayArgs(command).size(), 3);
    }

    void linksFromSite_data()
    {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("read");
        QTest::addColumn<qint64>("unread");
        QTest::addColumn<QStringList>("texts");

        const Json link = Json{{"time", 1900000000000}, {"text", "plan.pdf"}, {"unread", true}};
        QTest::newRow("counts and links")
            << Json{{"unread", 2},       {"total", 9}, {"total-contacts", 3},
                    {"unread-files", 1}, {"hold", 4},  {"links", Json::array({link})},
                    {"unreadLinks", 1}}
            << true << qint64(2) << QStringList{"plan.pdf"};
        Json noTime = link;
        noTime.erase("time");
        Json badUnread = link;
        badUnread["unread"] = "yes";
        Json farTime = link;
        farTime["time"] = 1e300;
        QTest::newRow("malformed links left out")
            << Json{{"links", Json::array({noTime, link, badUnread, farTime})}} << true << qint64(0)
            << QStringList{"plan.pdf"};
        QTest::newRow("absent counts are 0")
            << Json::object() << true << qint64(0) << QStringList{};
        QTest::newRow("a hold that is not an integer")
            << Json{{"unread", 1}, {"hold", "x"}} << false << qint64(0) << QStringList{};
        QTest::newRow("a count that is not an integer")
            << Json{{"unread", "1"}} << false << qint64(0) << QStringList{};
    }

    void linksFromSite()
    {
        QFETCH(Json, answer);
        QFETCH(bool, read);
        QFETCH(qint64, unread);
        QFETCH(QStringList, texts);
        std::optional<ChatLinks> links;
        try {
            links = ChatLinks::fromSite(12, answer);
        } catch (const AnswerError &) {
            QVERIFY(!read);
            return;
        }
        QVERIFY(read);
        QVERIFY(links);
        QCOMPARE(links->id, qint64(12));
        QCOMPARE(links->unread, unread);
        QStringList got;
        for (const FileLink &link : links->links)
            got << link.text.value_or(QString());
        QCOMPARE(got, texts);
        QVERIFY(!ChatLinks::fromSite(12, Json()));
    }

    // The summary of a discussion follows the chat change value while a screen shows it, and
    // reads again at once when the user changed a read flag in that discussion or posted in it.
    void trackedLinks()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        const QSharedPointer<ChatChannel> channel = rig.projectChannel();
        const QString command = QStringLiteral("chat.channel.links");
        Corvane &client = Corvane::instance();

        TrackedChatLinks &tracked = TrackedChatLinks::shared(channel->linkId());
        QCOMPARE(&TrackedChatLinks::shared(LinkId(LinkType::project, 55)), &tracked);
        QObject screen;
        tracked.addListener(&screen);
        QVERIFY(TrackedChatLinks::listenSet().contains(&tracked));
        // No change poll answered yet: nothing to read.
        await(tracked.update(true));
        QVERIFY(rig.sentArgs(command).isEmpty());
        QVERIFY(!tracked.links());

        client.changes()["chat"] = 3;
        client.chatNotifier().notifyListeners();
        QTRY_COMPARE(rig.sentArgs(command).size(), 1);
        QCOMPARE(rig.sentArgs(command)[0], (Json{{"type", 2}, {"id", 55}}));
        QTRY_VERIFY(tracked.links().has_value());
        QCOMPARE(tracked.links()->total, qint64(2));
        QCOMPARE(tracked.links()->unread, qint64(2));

        // A read that answers the summary it had tells no one: the views stay as they are.
        QSignalSpy told(&tracked, &TrackedChatLinks::changed);
        await(tracked.update(true));
        QCOMPARE(rig.sentArgs(command).size(), 2);
        QCOMPARE(told.size(), 0);

        // Unchanged: nothing read. Read in the discussion: read again.
        await(tracked.update());
        QCOMPARE(rig.sentArgs(command).size(), 2);
        QVERIFY(await(channel->message(4567)->setRead(true)));
        QTRY_COMPARE(rig.sentArgs(command).size(), 3);
        // Posted in the discussion: read again at once, without a change poll.
        QVERIFY(await(channel->post(ChatMessage::create(QStringLiteral("Counted at once")))));
        QTRY_COMPARE(rig.sentArgs(command).size(), 4);

        // A failed read leaves no summary.
        rig.service().answerCommand(command, FakeReply::apiFailure("Boom"), FakeService::Once);
        await(tracked.update(true));
        QCOMPARE(rig.sentArgs(command).size(), 5);
        QVERIFY(!tracked.links());

        // Nothing of one session's summary reaches the next.
        await(tracked.update(true));
        QVERIFY(tracked.links());
        await(client.logout());
        QVERIFY(!tracked.links());
        QCOMPARE(tracked.chatValue(), qint64(0));

        tracked.removeListener(&screen);
        QVERIFY(!TrackedChatLinks::listenSet().contains(&tracked));
        client.changes()["chat"] = 4;
        client.chatNotifier().notifyListeners();
        QTest::qWait(30);
        QCOMPARE(rig.sentArgs(command).size(), 6);
    }
};

CORVANE_TEST_MAIN(TestChatModes)
#include "tst_chat_modes.moc"
