/*
 * Follows chat channels from their JSON description to their traffic with the server: building,
 * merging, finding, listening, posting, updating, loading and sign-out. Channels are kept in
 * registries shared by the whole process, so every test works on a newly signed-in ChatRig. A
 * typical test scripts an answer on the fake service, starts a call, then checks both the
 * channel's state and the arguments that sentArgs recorded. An answer scripted Once covers one
 * request, after which the fake chat answers again. Held and delayed answers keep a request open
 * while the test does something else.
 */
#include "support/json_print.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/chat_rig.h"
#include "utils/corvane/not_taken_changes.h"
#include "utils/corvane/persona.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// All messages share poster, time and text, so only the ids can decide their order. With no ids
// the description still has a "messages" key, holding an empty array.
Json chatChannelWithMessages(int type, qint64 link, qint64 uid, const QList<qint64> &ids)
{
    Json description = FakeChat::channel(type, link, uid);
    Json messages = Json::array();
    for (qint64 id : ids)
        messages.push_back(FakeChat::message(id, uid, QStringLiteral("23"), ChatRig::postMs(),
                                             QStringLiteral("m")));
    description["messages"] = messages;
    return description;
}

// Keeps the order of the list, so comparisons check the channel's newest-first sorting too.
QList<qint64> chatIdsOf(const QList<QSharedPointer<ChatMessage>> &messages)
{
    QList<qint64> ids;
    for (const auto &message : messages)
        ids.append(message->msgId());
    return ids;
}

} // namespace

class TestChatChannel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Runs before every test and every data row; a failed sign-in keeps that test from running.
    void init()
    {
        rig = std::make_unique<ChatRig>();
        QVERIFY(rig->signedIn);
    }
    // Ends the rig before init() builds the next, so that two of them never exist side by side.
    void cleanup() { rig.reset(); }

    // The link and the type are checked before the uid: an empty map lacks all three and is told
    // about the first two. A uid that is missing or null is looked for in the first message, so
    // the second error needs that to fail as well.
    void fromSiteMapErrors_data()
    {
        QTest::addColumn<Json>("description");
        QTest::addColumn<QString>("error");
        const QString noLink = QStringLiteral("map doesn't have linkId or channel type");
        const QString noUid = QStringLiteral("map doesn't have a uid field");
        QTest::newRow("empty") << Json::object() << noLink;
        QTest::newRow("not a map") << Json::array({2, 55}) << noLink;
        QTest::newRow("unknown type")
            << Json{{"channelType", 30}, {"linkId", 5}, {"uid", 1}} << noLink;
        // For a project the person's id does not stand in for the missing linkId.
        QTest::newRow("project with a person only")
            << Json{{"channelType", 2}, {"personaId", 17}, {"uid", 1}} << noLink;
        QTest::newRow("no uid, no messages") << Json{{"channelType", 2}, {"linkId", 55}} << noUid;
        QTest::newRow("null uid, empty messages") << Json{{"channelType", 2},
                                                          {"linkId", 55},
                                                          {"uid", nullptr},
                                                          {"messages", Json::array()}}
                                                  << noUid;
        // The nested braces make an array with one object in it, a message that has an id but no
        // uid.
        QTest::newRow("first message without uid")
            << Json{{"channelType", 2}, {"linkId", 55}, {"messages", {{{"msgId", 1}}}}} << noUid;
        // A value of the wrong type is not converted and gets its own error, apart from the one
        // for a missing value.
        QTest::newRow("type as text")
            << Json{{"channelType", "2"}, {"linkId", 55}, {"uid", 1}}
            << QStringLiteral("LinkId: \"channelType\" is not an integer");
        QTest::newRow("uid as text")
            << Json{{"channelType", 2}, {"linkId", 55}, {"uid", "1"}}
            << QStringLiteral("A chat channel whose uid is not an integer");
    }
    void fromSiteMapErrors()
    {
        QFETCH(Json, description);
        QFETCH(QString, error);
        try {
            ChatChannel::fromSiteMap(description);
            QFAIL("no exception");
        } catch (const AnswerError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
        }
        // A refused description must not leave a half-made channel in the registry.
        QVERIFY(ChatChannel::all().isEmpty());
    }

    // Descriptions of one uid meet in one channel; its messages merge, newest first.
    void descriptionsMerge()
    {
        Json first = chatChannelWithMessages(2, 55, 901, {4567, 4569});
        first.erase("uid"); // taken from the first message
        // A null project is an answer, not a gap: hasProjectId() becomes true while projectId()
        // stays none.
        first["projectId"] = nullptr;
        first["showMore"] = true;
        // A message whose id is not a number is left out; the rest of the description is still
        // taken, which the two ids below show.
        first["messages"].push_back(Json{{"msgId", "bad"}, {"postDate", 1}});
        const auto channel = ChatChannel::fromSiteMap(first);
        QCOMPARE(channel->uid(), 901);
        QCOMPARE(channel->linkId(), LinkId(LinkType::project, 55));
        QVERIFY(channel->channelId() > 0);
        QCOMPARE(chatIdsOf(channel->messages()), (QList<qint64>{4569, 4567}));
        QVERIFY(channel->hasProjectId());
        QCOMPARE(channel->projectId(), std::nullopt);
        QVERIFY(channel->showMore());
        QCOMPARE(channel->moreId(), std::optional<qint64>(4569));
        QCOMPARE(channel->channelName(), std::optional(QStringLiteral("Channel 901")));
        QCOMPARE(channel->messages().first()->channelId(), channel->channelId());
        QCOMPARE(channel->messages().first()->channel(), channel);

        // Attached after the first description, so it counts only what the second one and its
        // messages change.
        QSignalSpy changes(channel.data(), &ChatChannel::changed);
        Json second = chatChannelWithMessages(2, 55, 901, {4568});
        second["projectId"] = 7;
        // Unlike the project, the name follows the latest description, and null clears it.
        second["channelName"] = nullptr;
        // Tagged messages go into the same list as the others. This one has 1 as its post time and
        // still comes first, because the list is sorted by id and 4570 is the highest.
        second["tagsMessages"] = Json::array(
            {FakeChat::message(4570, 901, QStringLiteral("23"), 1, QStringLiteral("tagged"))});
        QCOMPARE(ChatChannel::fromSiteMap(second), channel);
        QCOMPARE(chatIdsOf(channel->messages()), (QList<qint64>{4570, 4569, 4568, 4567}));
        // The first description that had the key set the project, even to none.
        QCOMPARE(channel->projectId(), std::nullopt);
        QCOMPARE(channel->channelName(), std::nullopt);
        QVERIFY(!channel->showMore());
        QCOMPARE(changes.size(), 2);
        // Uid, link and channel id are three ways to the same object.
        QCOMPARE(ChatChannel::fromUid(901), channel);
        QCOMPARE(ChatChannel::findFromLinkId(LinkId(LinkType::project, 55)), channel);
        QCOMPARE(ChatChannel::fromChannelId(channel->channelId()), channel);

        // No longer offered: nothing to end.
        channel->getMore();
        QCOMPARE(channel->moreId(), std::optional<qint64>(4569));
        // With more messages on offer again, getMore() takes the offer back and clears moreId;
        // without an offer, as just above, it left moreId alone.
        channel->registerMap(Json{{"showMore", true}});
        channel->getMore();
        QVERIFY(!channel->showMore());
        QVERIFY(!channel->moreId());
    }

    // Every registered channel is written, listened to or not, as four values: type, link id, 1 or
    // 0 for being listened to, and the id of the newest message. The project gives 2,55,1,4567;
    // the task has neither listener nor message and gives 1,123,0,#[none].
    void updateChannelsArgs()
    {
        QCOMPARE(ChatChannel::updateChannelsArgs(), QStringLiteral("[]"));
        const auto project = ChatChannel::fromSiteMap(chatChannelWithMessages(2, 55, 901, {4567}));
        const auto task = ChatChannel::fromSiteMap(chatChannelWithMessages(1, 123, 902, {}));
        QObject screen;
        project->addListener(&screen);
        QCOMPARE(ChatChannel::updateChannelsArgs(),
                 QStringLiteral("[2,55,1,4567,1,123,0,#[none]]"));
        // Unlike the arguments above, this set holds only channels with a listener.
        QCOMPARE(ChatChannel::listenSet(), QList{project});
        project->removeListener(&screen);
        QVERIFY(ChatChannel::listenSet().isEmpty());
        Q_UNUSED(task);
    }

    // Listened channels are the ones the chat service refreshes; a screen that goes away
    // stops listening by itself.
    void listeners()
    {
        const auto first = ChatChannel::fromSiteMap(chatChannelWithMessages(2, 55, 901, {}));
        const auto second = ChatChannel::fromSiteMap(chatChannelWithMessages(2, 56, 902, {}));
        // Outlives the inner block, whereas `screen` is destroyed at the end of it.
        QObject keeps;
        {
            QObject screen;
            second->addListener(&screen);
            first->addListener(&screen);
            first->addListener(&keeps);
            // Adding the same listener twice counts once: the single removeListener() further down
            // leaves the channel without any.
            first->addListener(&keeps);
            // The order is the one in which the channels got their first listener, not the one in
            // which they were made.
            QCOMPARE(ChatChannel::listenSet(), (QList{second, first}));
        }
        // Destroying `screen` took the second channel out of the set; the first stays because
        // `keeps` still listens.
        QCOMPARE(ChatChannel::listenSet(), QList{first});
        first->removeListener(&keeps);
        QVERIFY(!first->hasListeners());
        QVERIFY(ChatChannel::listenSet().isEmpty());

        first->addListener(&keeps);
        // Empties the registries and the listening set although `keeps` is still alive and was
        // never removed.
        await(ChatChannel::removeAll());
        QVERIFY(ChatChannel::listenSet().isEmpty());
        QVERIFY(!ChatChannel::fromUid(901));
        QVERIFY(ChatChannel::all().isEmpty());
        // Held elsewhere, the channel still works.
        QCOMPARE(first->uid(), 901);
    }

    // An entry holds the type at [0], as a number or a name, the uid at [1], the person at [4] and
    // the link at [5].
    void findFromArray_data()
    {
        QTest::addColumn<Json>("entry");
        QTest::addColumn<qint64>("uid"); // 0: none found
        // No channel has the uid 900, so type 2 and link 55 have to lead to the channel with uid
        // 901.
        QTest::newRow("project by link") << Json{2, 900, 3, 0, nullptr, 55, 0, 1} << qint64(901);
        QTest::newRow("type by name") << Json{"project", 900, 3, 0, nullptr, 55} << qint64(901);
        QTest::newRow("task by uid") << Json{1, 903, 3, 0, nullptr, 999} << qint64(903);
        // For a person the id at [4] is the link; [5] is null here and is not needed.
        QTest::newRow("person by [4]") << Json{3, 0, 3, 0, 23, nullptr} << qint64(904);
        // The same entry as in the first row, cut off before the link at [5], finds nothing.
        QTest::newRow("five elements") << Json{2, 900, 3, 0, nullptr} << qint64(0);
        QTest::newRow("unknown type") << Json{40, 900, 3, 0, nullptr, 55} << qint64(0);
        QTest::newRow("not registered") << Json{2, 900, 3, 0, nullptr, 56} << qint64(0);
        QTest::newRow("null link") << Json{2, 900, 3, 0, nullptr, nullptr} << qint64(0);
    }
    // Every row looks among the same three channels: a project, a task and a person.
    void findFromArray()
    {
        QFETCH(Json, entry);
        QFETCH(qint64, uid);
        ChatChannel::fromSiteMap(chatChannelWithMessages(2, 55, 901, {}));
        ChatChannel::fromSiteMap(chatChannelWithMessages(1, 999, 903, {}));
        ChatChannel::fromSiteMap(chatChannelWithMessages(3, 23, 904, {}));
        const auto found = ChatChannel::findFromArray(entry);
        // A miss is turned into 0, which none of the registered channels has as its uid.
        QCOMPARE(found ? found->uid() : 0, uid);
    }

    // An entry that merely leads nowhere gives no channel, but one with a value of the wrong type
    // throws: a link as text, a person's id that is no number, or something that is not an array.
    void findFromArrayRefusesBadEntries()
    {
        QVERIFY_THROWS_EXCEPTION(AnswerError,
                                 ChatChannel::findFromArray(Json{2, 1, 3, 0, nullptr, "55"}));
        QVERIFY_THROWS_EXCEPTION(AnswerError, ChatChannel::findFromArray(Json{3, 1, 3, 0, "x", 5}));
        QVERIFY_THROWS_EXCEPTION(AnswerError, ChatChannel::findFromArray(Json("x")));
    }

    void postAnswered()
    {
        const auto channel = rig->projectChannel();
        const auto message = ChatMessage::create(QStringLiteral(""));
        // The spaces at both ends must be gone from what is sent, and the link to person 23 has to
        // turn up as a mention. Both are checked on the recorded arguments.
        message->setText(QStringLiteral(" Hi <a href=\"avatar://p?id=23\">Bo</a> "));
        // Kept now because the message takes over the server's id once the post is answered.
        const qint64 tempId = message->msgId();
        QSignalSpy changes(channel.data(), &ChatChannel::changed);

        auto posting = startTask(channel->post(message));
        // Listed at once, first, as saving.
        QCOMPARE(channel->messages().first(), message);
        QVERIFY(message->isSaving());
        // The message being posted is listed but has only a temporary id, so the newest server
        // message is still 4568.
        QCOMPARE(channel->lastMessageId(), std::optional<qint64>(4568));
        QTRY_VERIFY(posting->done);
        QCOMPARE(posting->value, std::optional(true));

        // The fake server has just handed out this id, and its counter already stands one further.
        const qint64 serverId = rig->chat.nextId() - 1;
        QCOMPARE(message->msgId(), serverId);
        QVERIFY(!message->isLocal());
        QVERIFY(!message->isSaving());
        QVERIFY(!message->error());
        QCOMPARE(message->channelId(), channel->channelId());
        // The channel finds the message under its new id and no longer under the temporary one; a
        // lookup left on the old id would lose it.
        QCOMPARE(channel->message(serverId), message);
        QVERIFY(!channel->message(tempId));
        QCOMPARE(chatIdsOf(channel->messages()), (QList<qint64>{serverId, 4568, 4567}));
        QCOMPARE(channel->lastMessageId(), std::optional(serverId));
        QCOMPARE(message->source(), QStringLiteral("windows"));
        QVERIFY(!message->sourceIcon());
        QVERIFY(changes.size() >= 2);

        const QList<Json> sent = rig->sentArgs(QStringLiteral("chat.postmsg"));
        QCOMPARE(sent.size(), 1);
        const Json &args = sent.first();
        // Collected in the order of the sent object, so the comparison checks the order of the
        // keys as well as their presence.
        QStringList keys;
        for (auto it = args.begin(); it != args.end(); ++it)
            keys << fromStd(it.key());
        QCOMPARE(keys, (QStringList{"linktype", "linkid", "uid", "message", "mention-id",
                                    "pending-id", "from"}));
        QCOMPARE(args["linktype"], Json(2));
        QCOMPARE(args["linkid"], Json(55));
        QCOMPARE(args["uid"], Json(901));
        QCOMPARE(args["message"], Json("Hi <a href=\"avatar://p?id=23\">Bo</a>"));
        // The number comes out of id=23 in the link's address within the text.
        QCOMPARE(args["mention-id"], Json::array({23}));
        QCOMPARE(args["from"], Json("windows"));
        // A time-based identifier (version 1) in its standard text form.
        static const QRegularExpression uuidV1(QStringLiteral(
            "^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        // The third group has to start with 1, the version, and the fourth with 8, 9, a or b, the
        // variant.
        QVERIFY(uuidV1.match(fromStd(args["pending-id"].get<std::string>())).hasMatch());
    }

    // The same message posted again, while its post runs or after it, sends nothing more and
    // answers the first result.
    void doublePost()
    {
        const auto channel = rig->projectChannel();
        const auto message = ChatMessage::create(QStringLiteral("Once"));
        // Both posts start before the event loop turns, so the second one meets the first while it
        // is running.
        auto first = startTask(channel->post(message));
        auto again = startTask(channel->post(message));
        QTRY_VERIFY(first->done && again->done);
        QCOMPARE(first->value, std::optional(true));
        QCOMPARE(again->value, std::optional(true));
        QCOMPARE(await(channel->post(message)), true);

        const auto refused = ChatMessage::create(QStringLiteral("Refused"));
        // Only one request is refused. A second request would be accepted by the fake chat, so the
        // second false below shows that the first result is reused.
        rig->service().answerCommand(QStringLiteral("chat.postmsg"),
                                     FakeReply::apiFailure("refused"), FakeService::Once);
        QCOMPARE(await(channel->post(refused)), false);
        QCOMPARE(await(channel->post(refused)), false);
        // Gives a request that should not exist the time to arrive before the requests are
        // counted.
        QTest::qWait(30);
        // One for “Once” and one for “Refused”, out of five calls to post().
        QCOMPARE(rig->sentArgs(QStringLiteral("chat.postmsg")).size(), 2);
        QCOMPARE(channel->messages().first(), refused);
    }

    // A refused post keeps the message listed with its error, also after newer messages.
    void postRefused()
    {
        const auto channel = rig->projectChannel();
        const auto message = ChatMessage::create(QStringLiteral("Lost?"));
        const qint64 tempId = message->msgId();
        rig->service().answerCommand(QStringLiteral("chat.postmsg"),
                                     FakeReply::apiFailure("refused"), FakeService::Once);
        // A refusal by the server ends in false and an error text on the message, not in an
        // exception.
        QCOMPARE(await(channel->post(message)), false);
        QCOMPARE(message->error(),
                 std::optional(QStringLiteral("Unable to post this message to Corvane")));
        QVERIFY(message->failed());
        QVERIFY(!message->isSaving());
        // Without an answer from the server the message keeps its temporary id.
        QCOMPARE(message->msgId(), tempId);
        QCOMPARE(channel->messages().first(), message);

        rig->chat.addMessage(901, FakeChat::message(4600, 901, QStringLiteral("23"),
                                                    ChatRig::postMs(5), QStringLiteral("Later")));
        await(channel->update());
        // The failed message stays on top even though 4600 came in after it.
        QCOMPARE(chatIdsOf(channel->messages()), (QList<qint64>{tempId, 4600, 4568, 4567}));
        // The failed message is no server message: the next update asks after 4600.
        QCOMPARE(channel->lastMessageId(), std::optional<qint64>(4600));
    }

    void updates()
    {
        // Without server messages the newest id is none.
        const auto empty = ChatChannel::fromSiteMap(chatChannelWithMessages(2, 56, 902, {}));
        rig->chat.addChannel(FakeChat::channel(2, 56, 902));
        await(empty->update());
        // The last request is the one just made. The JSON null stands for a channel without
        // messages; it is sent, not replaced by 0.
        QCOMPARE(rig->sentArgs(QStringLiteral("chat.updateChannel")).last()["last-msg-id"], Json());

        const auto channel = rig->projectChannel();
        rig->chat.addMessage(901, FakeChat::message(4569, 901, QStringLiteral("23"),
                                                    ChatRig::postMs(2), QStringLiteral("New")));
        // The answer is built when the request arrives and held back by 100 ms, which leaves the
        // first update running while the other two are asked for.
        rig->service().answerCommand(
            QStringLiteral("chat.updateChannel"),
            [this](const HttpRequest &request) {
                // The first answer waits until the second request was asked for.
                Q_UNUSED(request);
                return FakeReply::apiSuccess(
                           Json{{"newMessages", Json::array({rig->chat.messageOf(4569)})}})
                    .delayed(100);
            },
            FakeService::Once);
        QSignalSpy changes(channel.data(), &ChatChannel::changed);
        // Three calls in a row without a turn of the event loop. The first sends a request; the
        // other two share the single run that follows it, and all three futures finish.
        const QFuture<void> first = channel->update();
        QVERIFY(channel->isUpdating());
        const QFuture<void> second = channel->update();
        const QFuture<void> third = channel->update();
        await(first);
        await(second);
        await(third);
        QVERIFY(!channel->isUpdating());
        const QList<Json> sent = rig->sentArgs(QStringLiteral("chat.updateChannel"));
        // One run and exactly one more for the requests during it.
        QCOMPARE(sent.size(), 3);
        // The request names the id after the newest one known: 4568 gives 4569 here, and once 4569
        // is in, the second run asks with 4570.
        QCOMPARE(sent[1]["last-msg-id"], Json(4569));
        QCOMPARE(sent[1]["channel-obj"], (Json{{"channelType", 2}, {"uid", 901}}));
        QCOMPARE(sent[2]["last-msg-id"], Json(4570));
        QCOMPARE(chatIdsOf(channel->messages()), (QList<qint64>{4569, 4568, 4567}));
        // The second run brought nothing new and therefore did not signal.
        QCOMPARE(changes.size(), 1);

        // A failed update keeps what the channel has.
        rig->service().answerCommand(QStringLiteral("chat.updateChannel"),
                                     FakeReply::apiFailure("down"), FakeService::Once);
        await(channel->update());
        QCOMPARE(channel->messages().size(), 3);
    }

    void getMessages()
    {
        rig->chat.addChannel(FakeChat::channel(3, 23, 905));
        rig->chat.addMessage(
            905, FakeChat::message(10, 905, QStringLiteral("23"), 1, QStringLiteral("a")));
        Json description = FakeChat::channel(3, 23, 905);
        // With a person set, the request names the channel by type and personaId; the project
        // channel in updates() is named by type and uid.
        description["personaId"] = 23;
        const auto channel = ChatChannel::fromSiteMap(description);
        QCOMPARE(channel->persona()->id(), QStringLiteral("23"));
        await(channel->getMessages());
        const QList<Json> sent = rig->sentArgs(QStringLiteral("chat.getMessages"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first(), (Json{{"channel-obj", {{"channelType", 3}, {"personaId", 23}}},
                                     {"msg-count", 30},
                                     {"msg-type", "all"}}));
        QCOMPARE(chatIdsOf(channel->messages()), QList<qint64>{10});
        // Messages that come in through a load are tied to their channel like those of a
        // description.
        QCOMPARE(channel->messages().first()->channel(), channel);
    }

    // One load per link and session: kept when it succeeded, asked again when it failed.
    void getChannel()
    {
        // Puts the project channel on the fake server; emptying the registries afterwards means
        // getChannel() cannot find it locally and has to ask.
        rig->projectChannel();
        await(ChatChannel::removeAll());
        const LinkId link(LinkType::project, 55);

        rig->service().answerCommand(QStringLiteral("chat.getChannel"),
                                     FakeReply::apiFailure("busy"), FakeService::Once);
        auto failed = startTask(ChatChannel::getChannel(link));
        // Asked while the first load is still open, it joins that load: one request goes out, and
        // both callers get its error.
        auto joined = startTask(ChatChannel::getChannel(link));
        QTRY_VERIFY(failed->done && joined->done);
        QVERIFY(failed->error);
        QVERIFY(joined->error);
        QCOMPARE(rig->sentArgs(QStringLiteral("chat.getChannel")).size(), 1);

        // The failed load was not kept, so this call sends a second request, which the fake chat
        // answers.
        const auto channel = await(ChatChannel::getChannel(link));
        QVERIFY(channel);
        QCOMPARE(channel->uid(), 901);
        QCOMPARE(channel->messages().size(), 2);
        QCOMPARE(ChatChannel::fromUid(901), channel);
        // Answered by the kept load, so the number of requests below is still 2.
        QCOMPARE(await(ChatChannel::getChannel(link)), channel);
        const QList<Json> sent = rig->sentArgs(QStringLiteral("chat.getChannel"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last(), (Json{{"type", 2}, {"id", 55}, {"count", 30}}));

        // A link the server has no channel for: none, kept as well.
        QVERIFY(!await(ChatChannel::getChannel(LinkId(LinkType::project, 77))));
        QVERIFY(!await(ChatChannel::getChannel(LinkId(LinkType::project, 77))));
        QCOMPARE(rig->sentArgs(QStringLiteral("chat.getChannel")).size(), 3);
    }

    // Sign-out forgets the loads and registries; an answer of the ended session reaches no
    // registry.
    void sessionEnd()
    {
        rig->chat.addChannel(FakeChat::channel(2, 55, 901));
        const LinkId link(LinkType::project, 55);
        // Held until the end of the test, so that the channel loaded after the new sign-in can be
        // told apart from this one.
        const auto first = await(ChatChannel::getChannel(link));
        QVERIFY(first);

        rig->service().answerCommand(
            QStringLiteral("chat.getChannel"),
            FakeReply::apiSuccess(Json{{"all", Json::array({rig->chat.describe(902)})}}).held(),
            FakeService::Once);
        rig->chat.addChannel(FakeChat::channel(2, 56, 902));
        auto late = startTask(ChatChannel::getChannel(LinkId(LinkType::project, 56)));
        // Waits until the request has reached the service; a sign-out before that would not test a
        // late answer.
        QTRY_COMPARE(rig->service().heldCount(), 1);

        await(Corvane::instance().logout());
        QVERIFY(!ChatChannel::fromUid(901));
        // The answer arrives only now, after the sign-out, so the load ends with an error and
        // channel 902 is never registered.
        rig->service().releaseHeld();
        QTRY_VERIFY(late->done);
        QVERIFY(late->error);
        QVERIFY(!ChatChannel::fromUid(902));

        QVERIFY(!rig->fixture.signIn().has_value());
        const auto again = await(ChatChannel::getChannel(link));
        QVERIFY(again);
        // A new object although the old one is still alive: the registry had forgotten it.
        QVERIFY(again != first);
        // One request each for the first, the late and the repeated load. Had the first session's
        // load been kept, the last call would have sent nothing.
        QCOMPARE(rig->sentArgs(QStringLiteral("chat.getChannel")).size(), 3);
    }

    // A channel sent with thousands of messages is read in slices: the window's thread turns
    // its event loop while they go in (read at once, 60,000 held it for seconds), and what the
    // channel holds in the end is every message in the order of their ids; a sign-out in the
    // middle of the read ends it, and nothing more goes into the ended session's channel.
    void aLongChannelIsReadInSlices_data()
    {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("read whole") << false;
        QTest::newRow("signed out while read") << true;
    }
    // Loads one channel with 8000 messages and watches from a timer how far the read has come. One
    // row lets it finish, the other signs out halfway.
    void aLongChannelIsReadInSlices()
    {
        QFETCH(bool, signOut);
        constexpr int count = 8000;
        Json description = FakeChat::channel(2, 58, 908);
        description["messages"] = Json::array();
        // The messages are sent oldest first, the opposite of the order in which the channel lists
        // them.
        for (int m = 0; m < count; ++m)
            description["messages"].push_back(Json{{"msgId", 20000 + m},
                                                   {"poster", "p-23"},
                                                   {"uid", 908},
                                                   {"postDate", 1000 + m},
                                                   {"text", "Crane slot " + std::to_string(m)}});
        rig->service().answerCommand(
            QStringLiteral("chat.getChannel"),
            FakeReply::apiSuccess(Json{{"all", Json::array({description})}}), FakeService::Once);
        auto loading = startTask(ChatChannel::getChannel(LinkId(LinkType::project, 58)));
        // Between two turns of the loop some messages are in, not all.
        qsizetype seenBetween = 0;
        QTimer turns;
        // A timer with interval 0 fires whenever the event loop has nothing else pending, so it
        // looks at the channel between the slices.
        turns.setInterval(0);
        connect(&turns, &QTimer::timeout, this, [&] {
            const auto channel = ChatChannel::fromUid(908);
            const qsizetype held = channel ? channel->messages().size() : 0;
            // Only a partial read counts: some messages are in, not all, and the load has not
            // ended.
            if (held > 0 && held < count && !loading->done)
                seenBetween = held;
        });
        turns.start();
        if (signOut) {
            QTRY_VERIFY(seenBetween > 0);
            // The sign-out clears the registry, so the channel has to be held here to be looked at
            // afterwards.
            const QSharedPointer<ChatChannel> reading = ChatChannel::fromUid(908);
            await(Corvane::instance().logout());
            QTRY_VERIFY(loading->done);
            QVERIFY(loading->error);
            QVERIFY(reading->messages().size() < count);
            const qsizetype held = reading->messages().size();
            // A slice still waiting in the event loop would run in these turns and raise the
            // number.
            for (int turn = 0; turn < 5; ++turn)
                QCoreApplication::processEvents();
            QCOMPARE(reading->messages().size(), held);
            return;
        }
        QTRY_VERIFY(loading->done);
        // Still 0 if all the messages went in during a single turn.
        QVERIFY(seenBetween > 0);
        const QSharedPointer<ChatChannel> channel = loading->value.value();
        QCOMPARE(channel->messages().size(), count);
        const QList<QSharedPointer<ChatMessage>> messages = channel->messages();
        for (int m = 0; m < count; ++m) {
            // Newest first: position 0 holds 20000 + 8000 - 1 = 27999 and position 7999 holds
            // 20000. The text is checked too, so that no message ends up under another one's id.
            QCOMPARE(messages[m]->msgId(), 20000 + count - 1 - m);
            QCOMPARE(messages[m]->text(), QStringLiteral("Crane slot %1").arg(count - 1 - m));
        }
    }

    // Reads of one channel take their messages in the order their answers came: an update
    // that arrives while a long read is still going in waits for it, so the newer values stay.
    void aReadWaitsForTheOneBefore()
    {
        constexpr int count = 2000;
        // One message a turn: the load is read over as many turns, whatever the machine's speed.
        ChatChannel::setReadSlice(std::chrono::milliseconds(0));
        Json description = FakeChat::channel(2, 59, 909);
        description["messages"] = Json::array();
        for (int m = 0; m < count; ++m)
            description["messages"].push_back(Json{{"msgId", 30000 + m},
                                                   {"poster", "p-23"},
                                                   {"uid", 909},
                                                   {"postDate", 1000 + m},
                                                   {"read", false},
                                                   {"text", "Slot " + std::to_string(m)}});
        rig->service().answerCommand(
            QStringLiteral("chat.getChannel"),
            FakeReply::apiSuccess(Json{{"all", Json::array({description})}}), FakeService::Once);
        // The message the load reads last, as the update has it since.
        Json newer = description["messages"][count - 1];
        newer["read"] = true;
        newer["text"] = "Slot moved";
        rig->service().answerCommand(
            QStringLiteral("chat.updateChannel"),
            FakeReply::apiSuccess(Json{{"newMessages", Json::array({newer})}}), FakeService::Once);
        auto loading = startTask(ChatChannel::getChannel(LinkId(LinkType::project, 59)));
        // Turn by turn until the load's read has begun: it has the rest of its messages to go.
        QDeadlineTimer deadline(5000);
        const auto reading = [] {
            const auto channel = ChatChannel::fromUid(909);
            return channel && !channel->messages().isEmpty();
        };
        // Turns the loop by hand and looks after each turn. A QTRY macro waits for a span of time
        // between two looks, in which many messages could go in.
        while (!reading() && !loading->done && !deadline.hasExpired())
            QCoreApplication::processEvents();
        QVERIFY(reading());
        QVERIFY(!loading->done);
        const QSharedPointer<ChatChannel> channel = ChatChannel::fromUid(909);
        // Fewer than 1000 of the 2000 are in, which leaves the load well short of its end when the
        // update is asked for.
        QVERIFY(channel->messages().size() < count / 2);
        // The update is answered while the load still reads, and read after its messages.
        await(channel->update());
        // The update finishes only after the load's messages are in, so all 2000 are there by now.
        // Its own message replaces 31999 and adds none.
        QCOMPARE(channel->messages().size(), count);
        QTRY_VERIFY(loading->done);
        const QSharedPointer<ChatMessage> moved = channel->message(30000 + count - 1);
        QVERIFY(moved);
        // The text and the read flag both have the update's values, so the update was applied
        // last.
        QCOMPARE(moved->text(), QStringLiteral("Slot moved"));
        QVERIFY(moved->read());
    }

    // Answers that arrive after sign-out change nothing of the ended session's chat.
    void lateAnswers()
    {
        const auto channel = rig->projectChannel();
        rig->chat.addMessage(901, FakeChat::message(4569, 901, QStringLiteral("23"),
                                                    ChatRig::postMs(2), QStringLiteral("New")));
        // Both answers carry the message 4569 and are held until after the sign-out; whichever of
        // them were still applied would put it into the channel.
        rig->service().answerCommand(
            QStringLiteral("chat.postmsg"),
            FakeReply::apiSuccess(Json{{"newMessage", rig->chat.messageOf(4569)}}).held(),
            FakeService::Once);
        rig->service().answerCommand(
            QStringLiteral("chat.updateChannel"),
            FakeReply::apiSuccess(Json{{"newMessages", Json::array({rig->chat.messageOf(4569)})}})
                .held(),
            FakeService::Once);
        const auto message = ChatMessage::create(QStringLiteral("Late"));
        const qint64 tempId = message->msgId();
        // Collects the notices about changes that were not saved; the list has to stay empty to
        // the end.
        QList<NotTakenChange> told;
        connect(&NotTakenChanges::shared(), &NotTakenChanges::notTaken, channel.data(),
                [&told](const NotTakenChange &change) { told.append(change); });
        auto posting = startTask(channel->post(message));
        const QFuture<void> updating = channel->update();
        // The post and the update both have to be at the service before the session ends.
        QTRY_COMPARE(rig->service().heldCount(), 2);

        await(Corvane::instance().logout());
        rig->service().releaseHeld();
        QTRY_VERIFY(posting->done);
        await(updating);
        // The post ends in false, but the message gets no error and keeps its temporary id, unlike
        // a post the server refused.
        QCOMPARE(posting->value, std::optional(false));
        QCOMPARE(message->msgId(), tempId);
        QVERIFY(!message->error());
        // The post of the ended session is the sign-in page's to tell.
        QVERIFY(told.isEmpty());
        QVERIFY(!message->isSaving());
        QVERIFY(!channel->message(4569));
    }

    // A channel of type 9 belongs to the calendar event that its link id names. Asking for the
    // event twice gives the same shared object, the one that CalendarEvent::shared returns for 12.
    void plannerChannel()
    {
        const auto channel = ChatChannel::fromSiteMap(chatChannelWithMessages(9, 12, 906, {}));
        const auto event = channel->event();
        QVERIFY(event);
        QCOMPARE(event, CalendarEvent::shared(Json(12)));
        QCOMPARE(channel->event(), event);
        // An event's channel has two routes, one to the event's page and one to its chat; for the
        // project channel below the two are equal.
        QCOMPARE(channel->route().name, QStringLiteral("EventPage"));
        QCOMPARE(channel->route().params.value(QStringLiteral("id")), QStringLiteral("12"));
        QCOMPARE(channel->channelRoute().name, QStringLiteral("EventChatRoute"));
        // This channel is described by its type and link id, without the uid.
        QCOMPARE(channel->baseChannelObj(),
                 (Json{{"#object!", true}, {"channelType", 9}, {"linkId", 12}}));

        const auto project = rig->projectChannel();
        QVERIFY(!project->event());
        const Route route = project->route();
        QCOMPARE(route.name, QStringLiteral("ChatChannelRoute"));
        QCOMPARE(route, project->channelRoute());
        // Route parameters are text, so the numeric link id, type and uid are compared as strings.
        QCOMPARE(route.params.value(QStringLiteral("id")), QStringLiteral("55"));
        QCOMPARE(route.params.value(QStringLiteral("type")), QStringLiteral("2"));
        QCOMPARE(route.params.value(QStringLiteral("uid")), QStringLiteral("901"));
    }

private:
    std::unique_ptr<ChatRig> rig;
};

CORVANE_TEST_MAIN(TestChatChannel)
#include "tst_chat_channel.moc"
