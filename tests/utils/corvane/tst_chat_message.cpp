/*
 * Drives single chat messages against a rig with a fake service: reading them from server JSON,
 * changing them through the awaitable setters, and merging later server records into them.
 * Messages come straight from ChatMessage::fromSite or create, or out of a channel built from the
 * rig's description when the channel's part matters. Tests of a change on its way set up the reply
 * first, start the setter as a task, look at the message, then release the reply and look again.
 * The temporary id counter and the NotTakenChanges and ChatSignals objects are shared beyond one
 * test, so the cases compare with a value taken beforehand or attach their spies just before the
 * step they watch.
 */
#include "support/json_print.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/chat/chat_signals.h"
#include "utils/corvane/chat_rig.h"
#include "utils/corvane/not_taken_changes.h"
#include "utils/corvane/persona.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QSignalSpy>
#include <QTest>

namespace {

// The argument table of settersPutBackOnFailure spells this id out as 4567, so the two must change
// together.
constexpr qint64 chatMessageId = 4567;

// The server message of the cases, with its fields as the server writes them.
Json chatMessageObject()
{
    // Author 23 is not the signed-in user, whose persona id is 17 in these cases. 901 is the id
    // under which the rig stores and describes the channel, and the one the commands send as
    // channel-id.
    Json message = FakeChat::message(chatMessageId, 901, QStringLiteral("23"), ChatRig::postMs(),
                                     QStringLiteral("Hello"));
    // These three values are the "before" state of the setter tables. Hold 2 is read as
    // HoldType::warm, while hot is sent as 1.
    message["public_tags"] = "plan";
    message["private_tags"] = "mine";
    message["hold"] = 2;
    return message;
}

// One setter of the table below, run on the message.
QCoro::Task<> chatApplySetter(ChatMessage &message, const QString &setter)
{
    // Both parameters are references held by a coroutine, so the caller must keep them alive until
    // the task is done. A name that matches no branch changes nothing.
    if (setter == QLatin1String("read")) {
        co_await message.setRead(true);
    } else if (setter == QLatin1String("unread")) {
        co_await message.setRead(false);
    } else if (setter == QLatin1String("hold")) {
        // Hot must differ from the warm of chatMessageObject: setting the value a message already
        // has sends no command.
        co_await message.setHold(HoldType::hot);
    } else if (setter == QLatin1String("tracked")) {
        co_await message.setTracked(true);
    } else if (setter == QLatin1String("public tags")) {
        co_await message.setPublicTags(QStringLiteral("urgent"));
    } else if (setter == QLatin1String("private tags")) {
        co_await message.setPrivateTags(QStringLiteral("later"));
    }
}

// Turns each field into text, so that one table column can hold the expected value of a bool, an
// enum or a string. "read" and "unread" look at the same flag, and a name that matches no test
// falls through to the private tags.
QString chatFieldOf(const ChatMessage &message, const QString &setter)
{
    if (setter == QLatin1String("read") || setter == QLatin1String("unread"))
        return message.read() ? QStringLiteral("read") : QStringLiteral("unread");
    if (setter == QLatin1String("hold"))
        return enumName(message.hold());
    if (setter == QLatin1String("tracked"))
        return enumName(message.tracked());
    if (setter == QLatin1String("public tags"))
        return message.publicTags();
    return message.privateTags();
}

} // namespace

// Qt Test calls the private slots as test functions, feeds each from the slot with the same name
// plus _data where there is one, and runs init and cleanup around every data row.
class TestChatMessage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init()
    {
        // Several tests check that no command at all was sent, or exactly one, so each data row
        // starts on a rig of its own. If the sign-in check below fails, Qt Test skips the test
        // function.
        rig = std::make_unique<ChatRig>();
        QVERIFY(rig->signedIn);
    }
    // Also runs after a failed check, when the messages and channels held by the test function's
    // locals are already released.
    void cleanup() { rig.reset(); }

    void readsTheServerObject()
    {
        Json object = chatMessageObject();
        // The entry after chat_mention_tracked names the person who tracks the message. Here it is
        // 23, not the user, hence byOther further down.
        object["people_tags"] = "a,chat_mention_tracked,23";
        // The list is split at commas and the space before an entry does not matter: " From
        // android" gives the source "android".
        object["system_tags"] = "x, From android";
        // The date may arrive as a floating-point number. Its fraction is dropped, not rounded:
        // postMs + 0.7 is read as postMs.
        object["postDate"] = double(ChatRig::postMs()) + 0.7;
        // A null read flag counts as unread, while a null postDate fails the read, as
        // badServerObjects shows.
        object["read"] = nullptr;
        // The second argument becomes the message's channelId, 3 here, and not the 901 given to
        // the server object.
        const auto message = ChatMessage::fromSite(object, 3);
        QCOMPARE(message->msgId(), chatMessageId);
        QVERIFY(!message->isLocal());
        QCOMPARE(message->persona()->id(), QStringLiteral("23"));
        QCOMPARE(message->postDate().toMSecsSinceEpoch(), ChatRig::postMs());
        QCOMPARE(message->text(), QStringLiteral("Hello"));
        QCOMPARE(message->publicTags(), QStringLiteral("plan"));
        QCOMPARE(message->privateTags(), QStringLiteral("mine"));
        QCOMPARE(message->channelId(), qint64(3));
        QCOMPARE(message->read(), false);
        QCOMPARE(message->hold(), HoldType::warm);
        QCOMPARE(message->tracked(), ChatTracked::byOther);
        QCOMPARE(message->trackedPersona()->id(), QStringLiteral("23"));
        QCOMPARE(message->source(), QStringLiteral("android"));
        QCOMPARE(message->fromIconInfo().text, QStringLiteral("Posted from the android app"));
    }

    // A bad value leaves the message as it was and fails the read.
    void badServerObjects_data()
    {
        // Each row holds the one key to spoil. The test lays it over a valid object, so a failure
        // can come from that key alone.
        QTest::addColumn<Json>("change");
        QTest::newRow("msgId as text") << Json{{"msgId", "12"}};
        QTest::newRow("uid as text") << Json{{"uid", "901"}};
        QTest::newRow("postDate as text") << Json{{"postDate", "yesterday"}};
        QTest::newRow("postDate null") << Json{{"postDate", nullptr}};
        QTest::newRow("hold not a number") << Json{{"hold", "hot"}};
        QTest::newRow("read as text") << Json{{"read", "yes"}};
        QTest::newRow("text as number") << Json{{"text", 5}};
    }
    void badServerObjects()
    {
        QFETCH(Json, change);
        Json object = chatMessageObject();
        object.update(change);
        QVERIFY_THROWS_EXCEPTION(AnswerError, ChatMessage::fromSite(object, 3));

        const auto message = ChatMessage::fromSite(chatMessageObject(), 3);
        Json update = change;
        // A good new text travels with the bad field, so an update applied in part would show as
        // "Changed". The row that spoils the text itself keeps its own bad value, 5.
        update["text"] = change.contains("text") ? change["text"] : Json("Changed");
        QVERIFY_THROWS_EXCEPTION(AnswerError, message->updateFromSite(update));
        QCOMPARE(message->text(), QStringLiteral("Hello"));
        QCOMPARE(message->msgId(), chatMessageId);
    }

    // The two fields differ in weight: without a date the object is rejected, without an id it
    // becomes a local message.
    void missingPostDateAndId()
    {
        Json object = chatMessageObject();
        object.erase("postDate");
        QVERIFY_THROWS_EXCEPTION(AnswerError, ChatMessage::fromSite(object, 3));
        object = chatMessageObject();
        object.erase("msgId");
        const auto message = ChatMessage::fromSite(object, 3);
        QVERIFY(message->isLocal());
        // The message took the next temporary id while it was read, so the counter, asked
        // afterwards, stands exactly at that id.
        QCOMPARE(message->msgId(), ChatMessage::lastTempId());
    }

    // Local messages count their ids up from above 2^52, one process-wide counter.
    void temporaryIds()
    {
        // Tests that ran earlier may have moved the counter on, so the ids below are checked
        // relative to this reading and not as fixed numbers.
        const qint64 before = ChatMessage::lastTempId();
        QVERIFY(before >= ChatMessage::tempIdBase);
        const auto first = ChatMessage::create(QStringLiteral("a"));
        const auto second = ChatMessage::create(QStringLiteral("b"));
        QCOMPARE(first->msgId(), before + 1);
        QCOMPARE(second->msgId(), before + 2);
        QVERIFY(first->isLocal());
        // With no options given, the author is the signed-in user and the hold is cold.
        QCOMPARE(first->persona()->id(), QString::fromLatin1(FakeChat::me));
        QCOMPARE(first->hold(), HoldType::cold);

        const auto server = ChatMessage::fromSite(chatMessageObject(), 3);
        const auto copy = server->dup();
        // The server message made in between brought its own id and used up no temporary one, so
        // the copy gets the third: before + 3. A copy is local even when its source is stored on
        // the server.
        QCOMPARE(copy->msgId(), before + 3);
        QVERIFY(copy->isLocal());
        QCOMPARE(copy->privateTags(), QStringLiteral("mine"));
        QCOMPARE(copy->publicTags(), QStringLiteral("plan"));
        QCOMPARE(copy->text(), QStringLiteral("Hello"));
        QCOMPARE(copy->hold(), HoldType::warm);
        QCOMPARE(copy->persona(), server->persona());
        QCOMPARE(copy->postDate(), server->postDate());
        QCOMPARE(copy->channelId(), qint64(3));

        // The server's id is at most 2^52: a message there is stored.
        const auto edge = ChatMessage::create(QStringLiteral("c"),
                                              ChatMessageOptions{.msgId = ChatMessage::tempIdBase});
        // The test for a local id is strict: tempIdBase itself still counts as a server id, and
        // only ids above it are local.
        QVERIFY(!edge->isLocal());
    }

    void textIsTrimmed()
    {
        const auto message = ChatMessage::create(QStringLiteral(""));
        QSignalSpy changes(message.data(), &ChatMessage::changed);
        message->setText(QStringLiteral("  hi there \n"));
        QCOMPARE(message->text(), QStringLiteral("hi there"));
        message->setText(QStringLiteral("hi there  "));
        // The text is trimmed before it is compared. "hi there  " therefore equals the current "hi
        // there", and the second call emits nothing.
        QCOMPARE(changes.size(), 1);
    }

    void mentions()
    {
        const auto message = ChatMessage::create(
            QStringLiteral("<a class=\"m\" href=\"avatar://x?id=23\">Bo</a> and "
                           "<a href=\"avatar:p?id=17\">Ann</a>, again "
                           "<a href=\"avatar://x?id=23\">Bo</a>"));
        // Ids are taken from links with the avatar scheme, with or without the slashes, in order
        // of first appearance. 23, 17, 23 gives {23, 17}, the repeat being dropped.
        QCOMPARE(message->mentionIdsList(), std::optional(QList<qint64>{23, 17}));
        QVERIFY(message->iAmMentioned());
        message->setText(QStringLiteral("<a href=\"https://x?id=17\">no avatar</a>"));
        // An id in a link of another scheme is no mention. With no mention left the result is
        // nullopt and not an empty list.
        QCOMPARE(message->mentionIdsList(), std::nullopt);
        QVERIFY(!message->iAmMentioned());
    }

    void sources_data()
    {
        QTest::addColumn<QString>("systemTags");
        QTest::addColumn<QString>("text");
        // Whether sourceIcon is expected to hold a value. In the rows below only the windows
        // source goes without one.
        QTest::addColumn<bool>("icon");
        QTest::newRow("none") << ""
                              << "Posted from the web" << true;
        QTest::newRow("email") << "From email"
                               << "Posted from email" << true;
        // A source that is not known is shown as the web, not by its own name.
        QTest::newRow("unknown source") << "From fax"
                                        << "Posted from the web" << true;
        QTest::newRow("this client") << "a, From windows"
                                     << "Posted from the windows desktop app" << false;
    }
    void sources()
    {
        QFETCH(QString, systemTags);
        QFETCH(QString, text);
        QFETCH(bool, icon);
        const auto message =
            ChatMessage::create(QStringLiteral("x"), ChatMessageOptions{.systemTags = systemTags});
        // Asking for the source here, before the update below, matters: it has then been worked
        // out once, and the last check proves that new system tags replace it.
        QCOMPARE(message->fromIconInfo().text, text);
        QCOMPARE(message->sourceIcon().has_value(), icon);
        // The cached source follows the server's system tags.
        message->updateFromSite(Json{{"system_tags", "From sms"}});
        QCOMPARE(message->fromIconInfo().text, QStringLiteral("Posted from an SMS message"));
    }

    void questionOfTheUser()
    {
        const auto message = ChatMessage::fromSite(chatMessageObject(), 3);
        QCOMPARE(message->tracked(), ChatTracked::none);
        QVERIFY(!message->trackedPersona());
        // The id after the mark decides: 17 is the user and gives byMe, 23 below gives byOther,
        // and an object without the mark gives none.
        message->updateFromSite(Json{{"people_tags", "chat_mention_tracked,17"}});
        QCOMPARE(message->tracked(), ChatTracked::byMe);
        QVERIFY(message->trackedPersona()->isMe());

        // Another person's question, taken over in the dialog's copy, is the user's.
        message->updateFromSite(Json{{"people_tags", "x,chat_mention_tracked,23"}});
        QCOMPARE(message->tracked(), ChatTracked::byOther);
        const auto copy = message->dup();
        QCOMPARE(copy->tracked(), ChatTracked::byOther);
        // The copy is local, so the change stays within it. True makes the signed-in user the
        // tracker whoever it was before, and false clears the tracker instead of going back to 23.
        QCOMPARE(await(copy->setTracked(true)), ChatTracked::byMe);
        QVERIFY(copy->trackedPersona()->isMe());
        QCOMPARE(await(copy->setTracked(false)), ChatTracked::none);
        QVERIFY(!copy->trackedPersona());
        QCOMPARE(message->tracked(), ChatTracked::byOther);
    }

    // Each setter changes the value at once and sends for a server message; a command that
    // fails puts the earlier value back and tells the person what did not stay and why: the
    // service refused it, or could not be reached.
    void settersPutBackOnFailure_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("command");
        // Says which path the command takes: the two read commands go through the gateway, the
        // others are answered one by one. The test picks the way to set up the reply and to look
        // up the sent arguments by it.
        QTest::addColumn<bool>("gateway");
        // An empty value means that the service takes the change. Otherwise it is the reason the
        // notice must give.
        QTest::addColumn<std::optional<NotTakenReason>>("failure");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<Json>("args");
        // How the notice names the change ("%1": whose message).
        QTest::addColumn<QString>("told");

        const struct
        {
            const char *setter, *command;
            bool gateway;
            const char *before, *after;
            Json args;
            const char *told;
        } rows[] = {
            {"read", "chat.clearmessages", true, "unread", "read", Json{{"chatid", 4567}},
             "Could not mark %1 read"},
            {"unread", "chat.unclearmessages", true, "read", "unread", Json{{"chatid", 4567}},
             "Could not mark %1 unread"},
            {"hold", "chat.holdMessage", false, "warm", "hot",
             Json{{"channel-id", 901}, {"chatid", 4567}, {"st", 1}}, "Could not hold %1"},
            {"tracked", "chat.trackMessage", false, "none", "byMe",
             Json{{"channel-id", 901}, {"chatid", 4567}, {"st", true}, {"persona-id", 17}},
             "Could not make %1 your question"},
            {"public tags", "chat.tagMessage", false, "plan", "urgent",
             Json{{"chatid", 4567}, {"public-tags", "urgent"}, {"private-tags", "mine"}},
             "Could not tag %1"},
            {"private tags", "chat.tagMessage", false, "mine", "later",
             Json{{"chatid", 4567}, {"public-tags", "plan"}, {"private-tags", "later"}},
             "Could not tag %1"},
        };
        const std::optional<NotTakenReason> failures[] = {std::nullopt, NotTakenReason::refused,
                                                          NotTakenReason::unreachable};
        // Six setters with three outcomes each make 18 rows, with names such as "hold, taken".
        for (const auto &row : rows) {
            for (const std::optional<NotTakenReason> &failure : failures) {
                QTest::addRow("%s, %s", row.setter,
                              failure ? qPrintable(enumName(*failure)) : "taken")
                    << QString::fromLatin1(row.setter) << QString::fromLatin1(row.command)
                    << row.gateway << failure << QString::fromLatin1(row.before)
                    << QString::fromLatin1(row.after) << row.args << QString::fromUtf8(row.told);
            }
        }
    }
    void settersPutBackOnFailure()
    {
        QFETCH(QString, setter);
        QFETCH(QString, command);
        QFETCH(bool, gateway);
        QFETCH(std::optional<NotTakenReason>, failure);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(Json, args);
        QFETCH(QString, told);

        Json object = chatMessageObject();
        // The flag has to start opposite to what the setter asks for: the "unread" case begins
        // with a read message, or nothing would change and nothing would be sent.
        object["read"] = setter == QLatin1String("unread");
        rig->chat.addChannel(FakeChat::channel(2, 55, 901));
        rig->chat.addMessage(901, object);
        Json description = rig->chat.describe(901);
        // The message is taken from a channel and not from fromSite, because the notice checked
        // below also names the channel.
        const auto channel = ChatChannel::fromSiteMap(description);
        const auto message = channel->message(chatMessageId);
        QVERIFY(message);
        QCOMPARE(chatFieldOf(*message, setter), before);
        if (failure == NotTakenReason::refused) {
            if (gateway)
                rig->service().answerGateway(command, GatewayAnswer::error("refused"),
                                             FakeService::Once);
            else
                rig->service().answerCommand(command, FakeReply::apiFailure("refused"),
                                             FakeService::Once);
        } else if (failure == NotTakenReason::unreachable) {
            // A refusal is the answer to one named command, but a cut connection hits the gateway
            // batch as a whole, so no command name is given here.
            if (gateway)
                rig->service().answerGatewayBatch(FakeReply::cutBeforeAnswer());
            else
                rig->service().answerCommand(command, FakeReply::cutBeforeAnswer());
        }

        // Both spies must be in place before the task starts, since the setter changes the value
        // before its command is answered.
        QSignalSpy changes(message.data(), &ChatMessage::changed);
        QSignalSpy notices(&NotTakenChanges::shared(), &NotTakenChanges::notTaken);
        auto running = startTask(chatApplySetter(*message, setter));
        // Shown at once, as saving, while the command runs.
        QCOMPARE(chatFieldOf(*message, setter), after);
        QVERIFY(message->isSaving());
        QTRY_VERIFY(running->done);
        QVERIFY(!message->isSaving());
        // A taken change keeps the new value; after either failure the earlier one is back. For
        // hold that is hot against warm.
        QCOMPARE(chatFieldOf(*message, setter), failure ? before : after);
        // The last notification shows the value in force.
        QVERIFY(changes.size() >= 2);
        // The message carries no error of its own even after a failure; the person learns of it
        // through the notice alone.
        QVERIFY(!message->error());

        if (failure) {
            QCOMPARE(notices.size(), 1);
            const auto notice = notices.first().first().value<NotTakenChange>();
            // Takes the place of %1 in the told column, and the channel's name follows. For hold
            // the notice reads "Could not hold", then the author's name with "'s message", then
            // the channel in quotes.
            const QString whose = message->persona()->name() + QStringLiteral("'s message");
            QCOMPARE(notice.what, told.arg(whose) + QStringLiteral(" in “Channel 901”"));
            QCOMPARE(notice.reason, *failure);
        } else {
            QVERIFY(notices.isEmpty());
        }
        // Checked for failed rows too, because the command must have gone out before it could
        // fail. The tag rows expect both kinds of tags in the arguments although only one was
        // changed.
        const QList<Json> sent = gateway ? rig->gatewayArgs(command) : rig->sentArgs(command);
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.first(), args);
    }

    // Two changes of one value on their way, answered in either order: once the newest is
    // answered, the message shows what the service holds. A refusal never undoes the newer
    // change, and a refused change never stays on the screen (hold warm, then hot, then cold).
    void afterTheAnswersTheServiceStateShows_data()
    {
        QTest::addColumn<bool>("firstTaken");
        QTest::addColumn<bool>("secondTaken");
        QTest::addColumn<bool>("secondAnsweredFirst");
        // shownBetween is the hold after the first of the two answers to arrive, shownAfter the
        // one after both.
        QTest::addColumn<HoldType>("shownBetween");
        QTest::addColumn<HoldType>("shownAfter");
        // The older refusal leaves cold standing, as cold is still on its way. When cold is
        // refused as well, the message goes back to warm and not to hot, which the service never
        // took.
        QTest::newRow("both refused")
            << false << false << false << HoldType::cold << HoldType::warm;
        // With cold refused first, warm shows even though hot is still unanswered: a value not yet
        // taken is not used to fall back on.
        QTest::newRow("both refused, the newer first")
            << false << false << true << HoldType::warm << HoldType::warm;
        QTest::newRow("older refused, newer taken")
            << false << true << false << HoldType::cold << HoldType::cold;
        // The service took hot while cold was on its way, so the refusal of cold falls back to hot
        // and no longer to warm.
        QTest::newRow("older taken, newer refused")
            << true << false << false << HoldType::cold << HoldType::hot;
        // Warm shows after the refusal of cold, then the late success of hot brings hot to the
        // screen, because that is what the service now holds.
        QTest::newRow("newer refused first, older taken")
            << true << false << true << HoldType::warm << HoldType::hot;
        // The late success of the older change must not replace cold, the newer value that was
        // already taken.
        QTest::newRow("newer taken first, older taken late")
            << true << true << true << HoldType::cold << HoldType::cold;
    }
    void afterTheAnswersTheServiceStateShows()
    {
        QFETCH(bool, firstTaken);
        QFETCH(bool, secondTaken);
        QFETCH(bool, secondAnsweredFirst);
        QFETCH(HoldType, shownBetween);
        QFETCH(HoldType, shownAfter);
        rig->chat.addChannel(FakeChat::channel(2, 55, 901));
        rig->chat.addMessage(901, chatMessageObject());
        const auto channel = ChatChannel::fromSiteMap(rig->chat.describe(901));
        const auto message = channel->message(chatMessageId);
        QCOMPARE(message->hold(), HoldType::warm);
        const auto answer = [](bool taken) {
            return taken ? FakeReply::apiSuccess(true) : FakeReply::apiFailure("refused");
        };
        // Both answers are held back, and given in their order; or the newer one is given at
        // once, while the older waits.
        const QString hold = QStringLiteral("chat.holdMessage");
        // The replies are meant for the commands in the order they are set up, each for one use:
        // this one for hot, the next one for cold.
        rig->service().answerCommand(hold, answer(firstTaken).held(), FakeService::Once);
        rig->service().answerCommand(
            hold, secondAnsweredFirst ? answer(secondTaken) : answer(secondTaken).held(),
            FakeService::Once);
        auto first = startTask(message->setHold(HoldType::hot));
        // The second change may start only once the first command has reached the service;
        // otherwise the two commands could take each other's replies.
        QTRY_COMPARE(rig->service().heldCount(), 1);
        auto second = startTask(message->setHold(HoldType::cold));
        if (secondAnsweredFirst) {
            // The newer reply is not held, so this task ends while the older one still waits.
            QTRY_VERIFY(second->done);
        } else {
            QTRY_COMPARE(rig->service().heldCount(), 2);
            // Lets go of one reply only. It is the older one, as the wait for the first task
            // shows, and the newer stays held.
            rig->service().releaseHeld(1);
            QTRY_VERIFY(first->done);
        }
        QCOMPARE(message->hold(), shownBetween);
        // Without a count this releases whatever is still held.
        rig->service().releaseHeld();
        QTRY_VERIFY(first->done && second->done);
        QCOMPARE(message->hold(), shownAfter);
        QVERIFY(!message->isSaving());
    }

    // A change refused after the session ended is not told here: the sign-in page tells of the
    // session.
    void noNoticeForAnEndedSession_data()
    {
        // All three commands are answered one by one, so this test needs no gateway path.
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("command");
        QTest::newRow("hold") << "hold"
                              << "chat.holdMessage";
        QTest::newRow("tracked") << "tracked"
                                 << "chat.trackMessage";
        QTest::newRow("tags") << "public tags"
                              << "chat.tagMessage";
    }
    void noNoticeForAnEndedSession()
    {
        QFETCH(QString, setter);
        QFETCH(QString, command);
        rig->chat.addChannel(FakeChat::channel(2, 55, 901));
        rig->chat.addMessage(901, chatMessageObject());
        const auto channel = ChatChannel::fromSiteMap(rig->chat.describe(901));
        const auto message = channel->message(chatMessageId);
        rig->service().answerCommand(command, FakeReply::apiFailure("refused").held(),
                                     FakeService::Once);
        QList<NotTakenChange> told;
        connect(&NotTakenChanges::shared(), &NotTakenChanges::notTaken, this,
                [&told](const NotTakenChange &change) { told.append(change); });
        auto running = startTask(chatApplySetter(*message, setter));
        // The command must be on its way before the logout, so that it is sent in the running
        // session and its refusal arrives after the end of that session.
        QTRY_COMPARE(rig->service().heldCount(), 1);
        await(Corvane::instance().logout());
        rig->service().releaseHeld();
        QTRY_VERIFY(running->done);
        // The lambda writes to a local list while the sender is shared, so the connection is cut
        // before the list goes out of scope. The null arguments drop every connection from that
        // sender to this object.
        disconnect(&NotTakenChanges::shared(), nullptr, this, nullptr);
        QVERIFY(told.isEmpty());
    }

    // The same value again, or any value on a local message, sends nothing.
    void settersThatSendNothing()
    {
        const auto server = ChatMessage::fromSite(chatMessageObject(), 0);
        // Hold 2 was read as warm, so this asks for the value already there. The setters return
        // the value in force, whether or not a command was needed.
        QCOMPARE(await(server->setHold(HoldType::warm)), HoldType::warm);
        QCOMPARE(await(server->setRead(false)), false);
        QCOMPARE(await(server->setPublicTags(QStringLiteral("plan"))), QStringLiteral("plan"));

        // The copy has a temporary id, so its setters take effect without a command, even where
        // the value really changes.
        const auto local = server->dup();
        QSignalSpy changes(local.data(), &ChatMessage::changed);
        QCOMPARE(await(local->setHold(HoldType::hot)), HoldType::hot);
        QCOMPARE(await(local->setRead(true)), true);
        QCOMPARE(await(local->setPublicTags(QStringLiteral("x"))), QStringLiteral("x"));
        QCOMPARE(await(local->setPrivateTags(QStringLiteral("y"))), QStringLiteral("y"));
        QCOMPARE(await(local->setTracked(true)), ChatTracked::byMe);
        // One notification for each of the five setters above.
        QCOMPARE(changes.size(), 5);
        // The window described at readWindow is not opened for a local message, although its read
        // flag was just changed.
        QVERIFY(!local->readHoldUntil());

        // Gives a command that would go out from the event loop the time to be recorded; an
        // immediate check could miss it.
        QTest::qWait(30);
        for (const char *command : {"chat.holdMessage", "chat.tagMessage", "chat.trackMessage"})
            QVERIFY(rig->sentArgs(QLatin1String(command)).isEmpty());
        for (const char *command : {"chat.clearmessages", "chat.unclearmessages"})
            QVERIFY(rig->gatewayArgs(QLatin1String(command)).isEmpty());
    }

    // For 60 seconds after the user changed the read flag, the server's flag is not applied.
    void readWindow()
    {
        // Time stands still at 9:00:00 and moves only where the test assigns to now, because the
        // clock returns this variable.
        QDateTime now = QDateTime(QDate(2031, 3, 10), QTime(9, 0));
        ChatMessage::setClock([&now] { return now; });
        rig->chat.addChannel(FakeChat::channel(2, 55, 901));
        rig->chat.addMessage(901, chatMessageObject());
        const auto channel = ChatChannel::fromSiteMap(rig->chat.describe(901));
        const auto message = channel->message(chatMessageId);
        QSignalSpy readChanges(&ChatSignals::instance(), &ChatSignals::readChanged);
        QSignalSpy touched(&ChatSignals::instance(), &ChatSignals::channelTouched);

        QCOMPARE(await(message->setRead(true)), true);
        QCOMPARE(readChanges.size(), 1);
        QCOMPARE(touched.size(), 1);
        QCOMPARE(touched.first().first().value<qint64>(), channel->channelId());
        // The window ends at 9:01:00, counted from the moment of the user's change.
        QCOMPARE(message->readHoldUntil(), std::optional(now.addSecs(60)));

        // The server still says unread: in an answer merged into the message ...
        now = now.addSecs(59);
        // At 9:00:59 the window is still open, so the server's false is ignored.
        message->updateFromSite(Json{{"read", false}});
        QVERIFY(message->read());
        // ... and in a channel description that brings the message again.
        Json unread = chatMessageObject();
        unread["read"] = false;
        channel->registerMap(Json{{"messages", Json::array({unread})}});
        // The channel merges the record into the message it already has instead of making a new
        // one, so pointers held elsewhere stay valid.
        QCOMPARE(channel->message(chatMessageId), message);
        QVERIFY(message->read());

        // At 9:01:00 exactly the window is over, its end not being part of it, and the server's
        // flag applies.
        now = now.addSecs(1);
        channel->registerMap(Json{{"messages", Json::array({unread})}});
        QVERIFY(!message->read());
        QCOMPARE(channel->message(chatMessageId), message);
        // The user's change and the server's change just applied make two. The two ignored flags
        // caused no signal.
        QCOMPARE(readChanges.size(), 2);
        // The clock has not moved since the server's last change, yet this one applies at once:
        // only a change by the user opens the window.
        message->updateFromSite(Json{{"read", true}});
        QVERIFY(message->read());
    }

    // While a hold or tag change is on its way, records of the server (which may predate it)
    // leave the local value alone; once the change is answered they apply again.
    void changesOnTheirWayKeepTheLocalValue_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("command");
        // The field of the server object that carries the value, so that the test can send back
        // just this one in its old state.
        QTest::addColumn<QString>("key");
        QTest::newRow("hold") << "hold"
                              << "chat.holdMessage"
                              << "hold";
        QTest::newRow("public tags") << "public tags"
                                     << "chat.tagMessage"
                                     << "public_tags";
        QTest::newRow("private tags") << "private tags"
                                      << "chat.tagMessage"
                                      << "private_tags";
    }
    void changesOnTheirWayKeepTheLocalValue()
    {
        QFETCH(QString, setter);
        QFETCH(QString, command);
        QFETCH(QString, key);
        rig->chat.addChannel(FakeChat::channel(2, 55, 901));
        rig->chat.addMessage(901, chatMessageObject());
        const auto channel = ChatChannel::fromSiteMap(rig->chat.describe(901));
        const auto message = channel->message(chatMessageId);
        QVERIFY(message);
        const QString before = chatFieldOf(*message, setter);
        rig->service().answerCommand(command, FakeReply::apiSuccess(true).held(),
                                     FakeService::Once);

        auto running = startTask(chatApplySetter(*message, setter));
        QTRY_COMPARE(rig->service().heldCount(), 1);
        const QString after = chatFieldOf(*message, setter);
        // Makes sure that the setter changed something; otherwise the checks that the old record
        // is ignored would pass for the wrong reason.
        QVERIFY(after != before);
        // The server's record as it was before the change, merged and brought by the channel.
        const Json old = chatMessageObject();
        message->updateFromSite(Json{{toStd(key), old[toStd(key)]}});
        QCOMPARE(chatFieldOf(*message, setter), after);
        channel->registerMap(Json{{"messages", Json::array({old})}});
        QCOMPARE(channel->message(chatMessageId), message);
        QCOMPARE(chatFieldOf(*message, setter), after);
        // The read flag of the same record still applies.
        QVERIFY(!message->read());

        rig->service().releaseHeld();
        QTRY_VERIFY(running->done);
        // The answer itself brings no value back; the local one stays until the next record
        // arrives.
        QCOMPARE(chatFieldOf(*message, setter), after);
        // This is the record that was ignored above. It applies now although its value is the
        // older one, since the protection lasts only while the change is unanswered.
        message->updateFromSite(Json{{toStd(key), old[toStd(key)]}});
        QCOMPARE(chatFieldOf(*message, setter), before);
    }

    // The dialog edits a copy; saving sends what differs, once per kind.
    void saveFromACopy()
    {
        rig->chat.addChannel(FakeChat::channel(2, 55, 901));
        rig->chat.addMessage(901, chatMessageObject());
        const auto channel = ChatChannel::fromSiteMap(rig->chat.describe(901));
        const auto message = channel->message(chatMessageId);

        const auto untouched = message->dup();
        // The copy differs from the message by its id alone, which is no change to save, so no
        // command may follow.
        await(message->saveFrom(untouched));
        QTest::qWait(30);
        for (const char *command : {"chat.holdMessage", "chat.tagMessage", "chat.trackMessage"})
            QVERIFY(rig->sentArgs(QLatin1String(command)).isEmpty());

        const auto copy = message->dup();
        // These edits touch the copy only. The counts of one further down would be higher if they
        // sent commands of their own.
        await(copy->setPublicTags(QStringLiteral("urgent")));
        await(copy->setTracked(true));
        await(copy->setHold(HoldType::hot));
        await(message->saveFrom(copy));
        QCOMPARE(message->publicTags(), QStringLiteral("urgent"));
        QCOMPARE(message->privateTags(), QStringLiteral("mine"));
        QCOMPARE(message->hold(), HoldType::hot);
        QCOMPARE(message->tracked(), ChatTracked::byMe);
        QVERIFY(!message->isSaving());
        const QList<Json> tags = rig->sentArgs(QStringLiteral("chat.tagMessage"));
        // The tag command always carries both kinds, so the unchanged private tags go along with
        // the new public ones.
        QCOMPARE(tags.size(), 1);
        QCOMPARE(tags.first()["private-tags"], Json("mine"));
        QCOMPARE(rig->sentArgs(QStringLiteral("chat.holdMessage")).size(), 1);
        QCOMPARE(rig->sentArgs(QStringLiteral("chat.trackMessage")).size(), 1);

        // Refused, the tags go back together.
        rig->service().answerCommand(QStringLiteral("chat.tagMessage"),
                                     FakeReply::apiFailure("refused"), FakeService::Once);
        // The copy is made after the first save, so it starts with "urgent" and differs in the
        // private tags only.
        const auto second = message->dup();
        await(second->setPrivateTags(QStringLiteral("gone")));
        await(message->saveFrom(second));
        QCOMPARE(message->privateTags(), QStringLiteral("mine"));
        // The fallback is the last value the service took, "urgent" from the first save, and not
        // the "plan" the message was read with.
        QCOMPARE(message->publicTags(), QStringLiteral("urgent"));
    }

private:
    // Set from init to cleanup and null outside of them, so only the test functions may use it.
    std::unique_ptr<ChatRig> rig;
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included at the end.
CORVANE_TEST_MAIN(TestChatMessage)
#include "tst_chat_message.moc"
