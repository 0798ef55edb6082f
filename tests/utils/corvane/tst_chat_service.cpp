/*
 * Runs the chat service singleton against a fake service and checks the counts it derives, the
 * requests it sends, and what it keeps or drops afterwards. A test that needs a session builds a
 * ChatRig, scripts an answer where it matters, awaits init and then starts a run, through
 * updateNow or through the chat notifier. Runs are recognised by the "chat.updatechannels" calls
 * the fake has recorded. The service outlives a single test, so cleanup closes it before the
 * process state is reset.
 */
#include "chat_rig.h"
#include "support/json_print.h"
#include "support/process_state.h"
#include "support/test_metatypes.h"
#include "utils/corvane/services/chat_service.h"
#include "utils/corvane/services/service_extras.h"
#include "utils/settings/settings.h"

#include <QSignalSpy>
#include <QTest>

#include "test_registry.h"

namespace {

int chatServiceCountsAsked(const FakeService &service)
{
    return int(FakeChat::gatewayArgs(service, QStringLiteral("chat.updatechannels")).size());
}

// One run of the service, waited for.
void chatServiceRun(ChatRig &rig)
{
    // Read before updateNow, so that a request from an earlier run cannot satisfy the first wait.
    // The second wait is needed because the request is recorded before its answer has been
    // applied. On a time-out QTRY_VERIFY returns from this helper only, and the calling test goes
    // on.
    const int before = chatServiceCountsAsked(rig.service());
    ChatService::instance().updateNow();
    QTRY_VERIFY(chatServiceCountsAsked(rig.service()) > before);
    QTRY_VERIFY(!ChatService::instance().isUpdating());
}

} // namespace

using ChatProjectCounts = ChatService::ProjectCounts;
// Lets addColumn and QFETCH carry the map. Qt wants this macro at global scope, so it stands
// outside the anonymous namespace.
Q_DECLARE_METATYPE(ChatProjectCounts)

// The chat section's service: its badges and per-mode counts from "chat.updatechannels", and
// what it does when the session ends or the server fails.
class TestChatService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init() { await(Settings::instance().settled()); }
    void cleanup()
    {
        await(ChatService::instance().close());
        ProcessState::reset();
    }

    void theSectionsService()
    {
        QCOMPARE(ServiceExtras::service(ServiceType::chat), &ChatService::instance());
        QCOMPARE(ChatService::instance().page().kind(), QString(BasicService::chatPageKind));
    }

    // Entries: [0] link type, [1] uid, [2] the count, [4] person, [5] link, [7] unread without
    // mentions. The channel of link 55 (uid 901, in project 7) is registered, 56's is not.
    void counts_data()
    {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("orange");
        QTest::addColumn<ChatProjectCounts>("unread");
        QTest::addColumn<ChatProjectCounts>("hot");

        // Red takes the count less item 7, orange takes item 7: known gives 3 - 1 = 2 red and 1
        // orange, unknown gives 2 - 0 = 2 red, so 4 red in all. Project 7 gets the full 3; the
        // unregistered channel has no project to count under, yet still reaches the badge.
        const Json known = Json::array({2, 0, 3, 0, 0, 55, 0, 1});
        const Json unknown = Json::array({2, 0, 2, 0, 0, 56, 0, 0});
        QTest::newRow("red and orange") << Json{{"unread", Json::array({known, unknown})}} << 4 << 1
                                        << ChatProjectCounts{{7, 3}} << ChatProjectCounts{};
        QTest::newRow("an entry of seven items counts nothing")
            << Json{{"unread", Json::array({known, Json::array({2, 0, 2, 0, 0, 56, 0})})}} << 2 << 1
            << ChatProjectCounts{{7, 3}} << ChatProjectCounts{};
        // The first entry has its count as text, the second is no array, the third has text for
        // its uid; the 2 of the last entry is what remains.
        QTest::newRow("malformed entries are skipped")
            << Json{{"unread", Json::array({Json::array({2, 0, "3", 0, 0, 55, 0, 1}), "x",
                                            Json::array({9, "x", 4, 0, 0, 0, 0, 0}), unknown})}}
            << 2 << 0 << ChatProjectCounts{} << ChatProjectCounts{};
        // Entries under "hold" leave both badges at 0. Link 55 puts 2 under project 7 in the hot
        // mode, while the entries of link types 3 and 99 add nothing there.
        QTest::newRow("held messages")
            << Json{{"hold", Json::array({Json::array({2, 0, 2, 0, 0, 55, 0, 0}),
                                          Json::array({3, 0, 1, 0, 21, 0, 0, 0}),
                                          Json::array({99, 0, 1, 0, 0, 0, 0, 0})})}}
            << 0 << 0 << ChatProjectCounts{} << ChatProjectCounts{{7, 2}};
        // Both modes must still be present with empty maps, since the test reads them with at().
        QTest::newRow("nothing") << Json::object() << 0 << 0 << ChatProjectCounts{}
                                 << ChatProjectCounts{};
    }

    void counts()
    {
        QFETCH(Json, answer);
        QFETCH(int, red);
        QFETCH(int, orange);
        QFETCH(ChatProjectCounts, unread);
        QFETCH(ChatProjectCounts, hot);
        ChatRig rig;
        QVERIFY(rig.signedIn);
        rig.projectChannel();
        rig.chat.channelCounts = answer;
        ChatService &service = ChatService::instance();
        await(service.init());
        chatServiceRun(rig);

        QCOMPARE(service.redCount(), red);
        QCOMPARE(service.orangeCount(), orange);
        QCOMPARE(service.modeCounts().at(ChatServiceMode::unread), unread);
        QCOMPARE(service.modeCounts().at(ChatServiceMode::hot), hot);
        const QList<Json> sent = rig.gatewayArgs(QStringLiteral("chat.updatechannels"));
        // The channel list travels as JSON text, not as a nested array. Its third item is 0 here,
        // where the test adds no listener, and 1 in followsTheChatValue.
        QCOMPARE(sent.last(), (Json{{"current-channels", "[2,55,0,4568]"}}));
    }

    // Questions and mentions per project; "projectid" 0 counts under none.
    void questionCounts()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        rig.chat.channelCounts =
            Json{{"trackedCounts", Json::array({Json{{"projectid", 55}, {"total", 2}},
                                                Json{{"projectid", 0}, {"total", 1}},
                                                Json{{"projectid", 55}, {"total", 1}}})},
                 {"trackedCountsOthers", Json::array({Json{{"projectid", 56}}})},
                 {"importantCounts", Json::array({Json{{"projectid", 0}, {"total", 4}}, "x"})}};
        ChatService &service = ChatService::instance();
        await(service.init());
        chatServiceRun(rig);
        QCOMPARE(service.modeCounts().at(ChatServiceMode::yourQuestions),
                 (ChatProjectCounts{{std::nullopt, 1}, {55, 3}}));
        // The entry for 56 has no "total": it counts as 0, but the project is still entered in the
        // map.
        QCOMPARE(service.modeCount(ChatServiceMode::openQuestions, 56), qint64(0));
        QVERIFY(service.modeCounts().at(ChatServiceMode::openQuestions).contains(56));
        QCOMPARE(service.modeCount(ChatServiceMode::yourMentioned, std::nullopt), qint64(4));
    }

    // A failed run keeps the counts and notes no change value, so the next run asks again;
    // malformed question lists still let the badges through.
    void failedRuns()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        Corvane &client = Corvane::instance();
        ChatService &service = ChatService::instance();
        const QString command = QStringLiteral("chat.updatechannels");
        rig.chat.channelCounts =
            Json{{"unread", Json::array({Json::array({2, 0, 3, 0, 0, 55, 0, 1})})}};
        client.changes()["chat"] = 3;
        await(service.init());
        chatServiceRun(rig);
        QCOMPARE(service.chatValue(), std::optional<qint64>(3));
        QCOMPARE(service.redCount(), 2);

        // The same value: no run.
        service.updateNow();
        // chatServiceRun would not do here: it waits for one more request, and with the value
        // still 3 none is sent.
        QTRY_VERIFY(!service.isUpdating());
        QCOMPARE(chatServiceCountsAsked(rig.service()), 1);

        // The value has to move or the service would not ask. The error is scripted once, so later
        // runs get rig.chat.channelCounts again.
        client.changes()["chat"] = 4;
        rig.service().answerGateway(command, GatewayAnswer::error("Boom"), FakeService::Once);
        chatServiceRun(rig);
        QCOMPARE(service.chatValue(), std::optional<qint64>(3));
        QCOMPARE(service.redCount(), 2);

        // The badges are taken over (5 - 0 = 5 red, 0 orange), but "trackedCounts" is text where a
        // list belongs, so the value stays 3. That lets the next run ask without another move of
        // the client's value.
        rig.chat.channelCounts =
            Json{{"unread", Json::array({Json::array({2, 0, 5, 0, 0, 55, 0, 0})})},
                 {"trackedCounts", "many"}};
        chatServiceRun(rig);
        QCOMPARE(service.redCount(), 5);
        QCOMPARE(service.orangeCount(), 0);
        QCOMPARE(service.chatValue(), std::optional<qint64>(3));

        rig.chat.channelCounts = Json::object();
        chatServiceRun(rig);
        QCOMPARE(service.chatValue(), std::optional<qint64>(4));
        QCOMPARE(service.redCount(), 0);
    }

    // A move of the chat value runs the service, which also updates the channels on screen.
    void followsTheChatValue()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        const QSharedPointer<ChatChannel> channel = rig.projectChannel();
        QObject screen;
        channel->addListener(&screen);
        Corvane &client = Corvane::instance();
        ChatService &service = ChatService::instance();
        await(service.init());
        // The notifier is called without a value, so the new one has to be in place first.
        client.changes()["chat"] = 8;
        client.chatNotifier().notifyListeners();
        QTRY_COMPARE(chatServiceCountsAsked(rig.service()), 1);
        QTRY_COMPARE(rig.sentArgs(QStringLiteral("chat.updateChannel")).size(), 1);
        QCOMPARE(rig.gatewayArgs(QStringLiteral("chat.updatechannels")).last(),
                 (Json{{"current-channels", "[2,55,1,4568]"}}));
    }

    // Closing (sign-out) forgets the counts and the channels and stops following the value.
    void closingResets()
    {
        ChatRig rig;
        QVERIFY(rig.signedIn);
        rig.projectChannel();
        rig.chat.channelCounts =
            Json{{"unread", Json::array({Json::array({2, 0, 3, 0, 0, 55, 0, 1})})}};
        ChatService &service = ChatService::instance();
        await(service.init());
        chatServiceRun(rig);
        QCOMPARE(service.redCount(), 2);
        QCOMPARE(service.orangeCount(), 1);
        // Created after the run, so the two signals expected below come from closing alone.
        QSignalSpy counts(&service.countsNotifier(), &ChangeNotifier::changed);

        await(service.close());
        QVERIFY(!service.isActive());
        QCOMPARE(service.redCount(), 0);
        QCOMPARE(service.orangeCount(), 0);
        QVERIFY(service.modeCounts().empty());
        QVERIFY(!service.chatValue());
        QCOMPARE(counts.count(), 2);
        QVERIFY(!ChatChannel::fromUid(901));

        Corvane &client = Corvane::instance();
        client.changes()["chat"] = 9;
        client.chatNotifier().notifyListeners();
        // Nothing signals that a run did not happen, so the test gives the event loop 30 ms and
        // then still finds the one request made before closing.
        QTest::qWait(30);
        QCOMPARE(chatServiceCountsAsked(rig.service()), 1);
    }
};

CORVANE_TEST_MAIN(TestChatService)
#include "tst_chat_service.moc"
