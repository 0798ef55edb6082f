#include "demo_chat.h"

#include "block_reader.h"
#include "demo_kept_chat.h"
#include "demo_kept_record.h"
#include "fake_service.h"

#include <QDateTime>
#include <QRegularExpression>

#include <map>
#include <set>

// Kept messages may use the lower half of the id range, which leaves the upper half for the ids
// that m_nextMessageId counts out after them.
static_assert(DemoChat::largestKeptMessageId == DemoKeptRecord::largestId / 2);

namespace {

// Values of a channel's channelType. The type decides what linkId names: the id of a project for
// 2, of a person for 3, of an event for 9.
constexpr int demoChatProjectType = 2;
constexpr int demoChatPersonType = 3;
constexpr int demoChatPlannerType = 9;

// The arguments of a chat command as a map; none when they cannot be read (not block notation,
// nested deeper than any JSON the client reads), which the service refuses
// (`demoChatBadArguments`).
std::optional<Json> demoChatArgs(const HttpRequest &request)
{
    try {
        return BlockReader::readArgsObject(request.queryValue(QStringLiteral("args")));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

FakeReply demoChatBadArguments()
{
    return FakeReply::apiFailure("Bad arguments");
}

// The failure answer to a command whose change the rule `check` (of the chat file's records,
// demo_kept_chat.h) refuses; none when it keeps to it.
template <typename Check> std::optional<FakeReply> demoChatRefusal(Check check)
{
    // Only DemoKeptDamage becomes an answer, with its text as the reason; other exceptions pass
    // through. Callers run this before they write to the stored message, so a refused command
    // leaves the chat as it was.
    try {
        check();
    } catch (const DemoKeptDamage &refused) {
        return FakeReply::apiFailure(refused.what());
    }
    return std::nullopt;
}

// Unlike demoChatArgs(), unreadable arguments become an empty object here, and each later value()
// call falls back to its default. chat.updatechannels, for one, then finds no text of channels and
// answers with an error.
Json demoChatGatewayArgs(const GatewayCommand &command)
{
    try {
        return command.argsObject();
    } catch (const std::exception &) {
        return Json::object();
    }
}

// A number the client sent: an integer, or a text of one ("p-12" included); 0 for anything
// else.
qint64 demoChatNumber(const Json &value)
{
    // 42 and "42" and "p-42" give 42; "abc", 4.5, null and a text too large for 64 bits give 0.
    // Callers therefore treat 0 as no usable number.
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_string()) {
        QString text = fromStd(value.get<std::string>());
        text.remove(QStringLiteral("p-"));
        return text.toLongLong();
    }
    return 0;
}

QString demoChatText(const Json &message, const char *key)
{
    // Asking for a Json and testing its type lets a missing, null or non-text field give an empty
    // text; asking for a string directly would throw on the last two.
    const Json value = message.value(key, Json());
    return value.is_string() ? fromStd(value.get<std::string>()) : QString();
}

// The entries of a tag text: "chat_mention_recipient,17,chat_mention_tracked,21" holds two
// (each a word and a person number).
bool demoChatHasTag(const QString &tags, const QString &tag, qint64 person)
{
    // The entry must begin at the start or after a comma and end at a comma or the end, so person
    // 17 is not found in an entry for 170. The tag can come from the client and is escaped to be
    // matched as plain text.
    const QRegularExpression entry(
        QStringLiteral("(?:^|,)\\s*%1,%2(?:,|$)").arg(QRegularExpression::escape(tag)).arg(person));
    return entry.match(tags).hasMatch();
}

std::optional<qint64> demoChatQuestionOf(const QString &tags)
{
    // Gives the person of the first tracked entry:
    // "chat_mention_recipient,17,chat_mention_tracked,21" yields 21. None means that the message
    // holds no question.
    static const QRegularExpression question(
        QStringLiteral("(?:^|,)\\s*chat_mention_tracked,([0-9]+)"));
    const QRegularExpressionMatch match = question.match(tags);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

// Whether the chat file keeps a channel of the link type `type`.
bool demoChatKeepsLinkType(const Json &type)
{
    // Turns a rule that reports by throwing into a yes or no; the words "the channel" go into the
    // refusal text, which is dropped here.
    try {
        DemoKeptChat::checkLinkType(type, QStringLiteral("the channel"));
        return true;
    } catch (const DemoKeptDamage &) {
        return false;
    }
}

// A message as a refusal names it.
QString demoChatMessageName(const Json &message)
{
    return QStringLiteral("message %1").arg(message.value("msgId", qint64(0)));
}

bool demoChatUnread(const Json &message)
{
    // A message without the field counts as unread.
    return !message.value("read", false);
}

bool demoChatHeld(const Json &message)
{
    // Any number but 0 counts as held, and a message without the field is not held.
    return message.value("hold", 0) != 0;
}

} // namespace

DemoChat::DemoChat(FakeService &service, const DemoTeam &team)
    : m_team(team), m_channels(team.channels)
{
    // The demo texts carry {service} where an address belongs, because it is known only from the
    // service itself. The texts are filled in before a command can be answered from them.
    const QString address = service.baseUrl().toString();
    for (Json &channel : m_channels) {
        // The counters end one past the highest number found: uids 3, 9 and 5 leave 10 as the
        // next. The messages of all channels share one counter, so an id names one message in the
        // whole chat.
        m_nextUid = std::max(m_nextUid, channel["uid"].get<qint64>() + 1);
        for (Json &message : channel["messages"]) {
            m_nextMessageId = std::max(m_nextMessageId, message["msgId"].get<qint64>() + 1);
            const QString text = fromStd(message["text"].get<std::string>());
            if (text.contains(QLatin1String("{service}")))
                message["text"] = toStd(QString(text).replace(QLatin1String("{service}"), address));
        }
    }
    scriptReads(service);
    scriptChanges(service);
    scriptOverview(service);
}

void DemoChat::scriptReads(FakeService &service)
{
    service.answerCommand(QStringLiteral("chat.getChannel"), [this](const HttpRequest &request) {
        const std::optional<Json> args = demoChatArgs(request);
        return args ? getChannel(*args) : demoChatBadArguments();
    });
    service.answerCommand(QStringLiteral("chat.getMessages"), [this](const HttpRequest &request) {
        const std::optional<Json> read = demoChatArgs(request);
        if (!read)
            return demoChatBadArguments();
        const Json &args = *read;
        const Json *channel = channelOf(args.value("channel-obj", Json()));
        if (!channel)
            return FakeReply::apiFailure("No such channel");
        // Left out, the count is 30. Zero, a negative number or an unreadable text is raised to 1,
        // so a channel with messages never answers with an empty page.
        const qint64 count = std::max<qint64>(demoChatNumber(args.value("msg-count", Json(30))), 1);
        return FakeReply::apiSuccess(Json{{"messages", newest((*channel)["messages"], count)}});
    });
    service.answerCommand(QStringLiteral("chat.updateChannel"), [this](const HttpRequest &request) {
        const std::optional<Json> read = demoChatArgs(request);
        if (!read)
            return demoChatBadArguments();
        const Json &args = *read;
        const Json *channel = channelOf(args.value("channel-obj", Json()));
        if (!channel)
            return FakeReply::apiFailure("No such channel");
        const Json from = args.value("last-msg-id", Json());
        // Without a message of the server the client has nothing: the newest page.
        if (!from.is_number_integer())
            return FakeReply::apiSuccess(Json{{"newMessages", newest((*channel)["messages"], 30)}});
        Json fresh = Json::array();
        for (const Json &message : (*channel)["messages"]) {
            // The message the client names is sent again along with the newer ones: with ids 5, 6
            // and 7 and a last id of 6, the answer holds 6 and 7. Changes to still older messages
            // are not part of this answer.
            if (message["msgId"].get<qint64>() >= from.get<qint64>())
                fresh.push_back(message);
        }
        return FakeReply::apiSuccess(Json{{"newMessages", fresh}});
    });
    service.answerCommand(QStringLiteral("chat.channel.links"), [this](const HttpRequest &request) {
        const std::optional<Json> args = demoChatArgs(request);
        return args ? links(*args) : demoChatBadArguments();
    });
}

void DemoChat::scriptChanges(FakeService &service)
{
    service.answerCommand(QStringLiteral("chat.postmsg"), [this](const HttpRequest &request) {
        const std::optional<Json> args = demoChatArgs(request);
        return args ? postMessage(*args) : demoChatBadArguments();
    });
    // Makes the handler for either direction. `read` is captured by value because the returned
    // handler outlives this call.
    const auto setRead = [this](bool read) {
        return [this, read](const GatewayCommand &command) {
            // These commands are handled by message id alone, so the search goes over all
            // channels.
            Json *message = messageOf(demoChatGatewayArgs(command).value("chatid", Json()));
            if (!message)
                return GatewayAnswer::error(QStringLiteral("No such message"));
            // Marking a message that is already so marked succeeds but reports no change.
            if ((*message)["read"] != read) {
                (*message)["read"] = read;
                // Every message carries the uid of its channel, so the changed channel is known
                // without searching for it.
                changed((*message)["uid"]);
            }
            return GatewayAnswer::success(true);
        };
    };
    service.answerGateway(QStringLiteral("chat.clearmessages"), setRead(true));
    service.answerGateway(QStringLiteral("chat.unclearmessages"), setRead(false));

    service.answerCommand(QStringLiteral("chat.holdMessage"), [this](const HttpRequest &request) {
        const std::optional<Json> read = demoChatArgs(request);
        if (!read)
            return demoChatBadArguments();
        const Json &args = *read;
        // Both ids must fit together: a message that exists in another channel is refused like an
        // unknown one.
        Json *message = messageIn(args.value("channel-id", Json()), args.value("chatid", Json()));
        if (!message)
            return FakeReply::apiFailure("No such message");
        // The new value is checked as an object of its own before it reaches the message. A
        // missing "st" arrives at the rule as null.
        const Json change{{"hold", args.value("st", Json())}};
        if (auto refused = demoChatRefusal(
                [&] { DemoKeptChat::checkChanged(change, demoChatMessageName(*message)); }))
            return *refused;
        (*message)["hold"] = change["hold"];
        changed((*message)["uid"]);
        // `message` still points into m_channels after changed() has run, so whatever changed()
        // sets off must not add or remove channels or messages.
        return FakeReply::apiSuccess(Json{{"msg", *message}});
    });
    service.answerCommand(QStringLiteral("chat.trackMessage"), [this](const HttpRequest &request) {
        const std::optional<Json> read = demoChatArgs(request);
        if (!read)
            return demoChatBadArguments();
        const Json &args = *read;
        Json *message = messageIn(args.value("channel-id", Json()), args.value("chatid", Json()));
        if (!message)
            return FakeReply::apiFailure("No such message");
        // A message holds at most one question: the old entry goes, the new one is added.
        static const QRegularExpression question(
            QStringLiteral(",?\\s*chat_mention_tracked,[0-9]+"));
        QString tags = demoChatText(*message, "people_tags");
        // The comma before the entry goes with it:
        // "chat_mention_recipient,17,chat_mention_tracked,21" becomes "chat_mention_recipient,17".
        tags.remove(question);
        // An entry at the front has no comma before it, so the one after it is left over:
        // "chat_mention_tracked,21,chat_mention_recipient,17" would now begin with a comma.
        if (tags.startsWith(u','))
            tags.remove(0, 1);
        // Without "st", or with false, the command ends here as a removal. With true the question
        // goes to the person named, or to the user when no usable person is given.
        if (args.value("st", false) == true) {
            qint64 person = demoChatNumber(args.value("persona-id", Json()));
            if (person == 0)
                person = m_team.personaId;
            tags += (tags.isEmpty() ? QString() : QStringLiteral(",")) +
                    QStringLiteral("chat_mention_tracked,%1").arg(person);
        }
        (*message)["people_tags"] = toStd(tags);
        changed((*message)["uid"]);
        return FakeReply::apiSuccess(Json{{"msg", *message}});
    });
    service.answerCommand(QStringLiteral("chat.tagMessage"), [this](const HttpRequest &request) {
        const std::optional<Json> read = demoChatArgs(request);
        if (!read)
            return demoChatBadArguments();
        const Json &args = *read;
        Json *message = messageOf(args.value("chatid", Json()));
        if (!message)
            return FakeReply::apiFailure("No such message");
        // A tag text left out is none.
        const Json change{{"public_tags", args.value("public-tags", Json(""))},
                          {"private_tags", args.value("private-tags", Json(""))}};
        // Both texts are checked together before either is stored, so a refusal cannot leave one
        // new and one old.
        if (auto refused = demoChatRefusal(
                [&] { DemoKeptChat::checkChanged(change, demoChatMessageName(*message)); }))
            return *refused;
        (*message)["public_tags"] = change["public_tags"];
        (*message)["private_tags"] = change["private_tags"];
        changed((*message)["uid"]);
        return FakeReply::apiSuccess(Json{{"msg", *message}});
    });
    // Not a command of the service: the stand-in's own way to have a message of the team
    // arrive while a person (or the real-window road) watches the client.
    service.answerPath(QLatin1String(arrivalPath), [this](const HttpRequest &) {
        return FakeReply::json(Json{{"msgId", arriveMessage()}});
    });
}

qint64 DemoChat::arriveMessage()
{
    // Bo writes in the first project's channel, the next line of a short round each time.
    static const char *const lines[] = {
        "The crane for the east pier is booked for Thursday",
        "Railing samples arrived, they are in the site office",
        "Can someone check the tide table before the load test?",
    };
    // Takes the first channel with a project id that is a number other than 0; channels of persons
    // and events carry null there. Without such a channel the answer is 0 and neither counter
    // moves.
    Json *channel = nullptr;
    for (Json &candidate : m_channels) {
        if (candidate["projectId"].is_number_integer() && candidate["projectId"] != 0) {
            channel = &candidate;
            break;
        }
    }
    if (!channel)
        return 0;
    const qint64 id = m_nextMessageId++;
    // The lines repeat in order: arrivals 0, 1 and 2 take the three lines and arrival 3 starts
    // again with the first.
    const char *text = lines[m_arrivals++ % std::size(lines)];
    (*channel)["messages"].push_back(Json{
        {"msgId", id},
        {"poster", arrivalPoster},
        {"uid", (*channel)["uid"]},
        {"postDate", QDateTime::currentMSecsSinceEpoch()},
        {"text", text},
        {"read", false},
        {"hold", 0},
        {"system_tags", "chat,From web"},
        {"people_tags", ""},
        {"private_tags", ""},
        {"public_tags", ""},
    });
    // The message is unread and mentions nobody, so updateChannels() adds it to the unread count
    // and to the quiet count of its channel.
    changed((*channel)["uid"]);
    return id;
}

void DemoChat::scriptOverview(FakeService &service)
{
    service.answerGateway(
        QStringLiteral("chat.getMessagesByProject"), [this](const GatewayCommand &command) {
            const Json args = demoChatGatewayArgs(command);
            // Anything but "hold", a missing mode included, asks for the unread messages.
            const bool held = args.value("msg-mode", Json()) == "hold";
            return modeChannels(args.value("id", Json()), held ? demoChatHeld : demoChatUnread)
                .delayed(m_overviewDelayMs);
        });
    service.answerGateway(
        QStringLiteral("chat.getMessagesbyMentioning"), [this](const GatewayCommand &command) {
            const Json args = demoChatGatewayArgs(command);
            // The type is tested first because reading a missing key of a constant Json with [] is
            // not allowed. Without a tag the messages that mention the user are meant.
            const QString tag = args.value("tag", Json()).is_string()
                                    ? fromStd(args["tag"].get<std::string>())
                                    : QStringLiteral("chat_mention_recipient");
            const Json project = args.value("project-id", Json());
            Json channels = Json::array();
            for (const Json &channel : m_channels) {
                if (!project.is_null() && channel["projectId"] != project)
                    continue;
                Json found = Json::array();
                for (const Json &message : channel["messages"]) {
                    // The tag may be chosen by the client but the person is always the user, so
                    // entries for other people do not match.
                    if (demoChatHasTag(demoChatText(message, "people_tags"), tag, m_team.personaId))
                        found.push_back(message);
                }
                // Channels without a match are left out of the list, so an answer with nothing
                // found is an empty array.
                if (!found.empty())
                    channels.push_back(describe(channel, std::move(found), false));
            }
            return GatewayAnswer::success(channels).delayed(m_overviewDelayMs);
        });
    service.answerGateway(QStringLiteral("chat.updatechannels"),
                          [this](const GatewayCommand &command) {
                              const Json args = demoChatGatewayArgs(command);
                              // The text has to be there but is not read any further: the answer
                              // covers every channel whatever it says. This answer is not delayed,
                              // unlike the two message lists above.
                              if (!args.value("current-channels", Json()).is_string())
                                  return GatewayAnswer::error(QStringLiteral("Bad arguments"));
                              return updateChannels();
                          });
}

FakeReply DemoChat::getChannel(const Json &args)
{
    const Json type = args.value("type", Json());
    const Json id = args.value("id", Json());
    // A read that can change the chat: asking for a channel that does not exist yet creates it,
    // when its link names something the team has.
    Json *channel = channelOfLink(type, id);
    // A new channel only for a link type the chat file keeps: a number beyond those the type's
    // kind holds would be cut to another type, of a channel the chat may have already.
    if (!channel && demoChatKeepsLinkType(type))
        channel = newChannelFor(type.get<int>(), demoChatNumber(id));
    // A link that leads nowhere, such as an unknown person or the user himself, is answered as a
    // success with no channel and not as a failure.
    if (!channel)
        return FakeReply::apiSuccess(Json{{"all", Json::array()}});
    const qint64 count = std::max<qint64>(demoChatNumber(args.value("count", Json(30))), 1);
    const Json &messages = (*channel)["messages"];
    // Compared before the page is cut: of 45 messages with a count of 30 the newest 30 are sent
    // and showMore is true; with exactly 30 it is false.
    const bool more = qint64(messages.size()) > count;
    return FakeReply::apiSuccess(
        Json{{"all", Json::array({describe(*channel, newest(messages, count), more)})}});
}

FakeReply DemoChat::postMessage(const Json &args)
{
    // The uid goes first and the link is tried when it finds nothing. Unlike getChannel(), posting
    // does not create a channel.
    Json *channel = channelOfUid(demoChatNumber(args.value("uid", Json())));
    if (!channel)
        channel = channelOfLink(args.value("linktype", Json()), args.value("linkid", Json()));
    if (!channel)
        return FakeReply::apiFailure("No such channel");
    const Json text = args.value("message", Json());
    // Trimming serves the test only: a text of blanks is refused, but an accepted one is stored
    // with its blanks as sent.
    if (!text.is_string() || QString::fromStdString(text.get<std::string>()).trimmed().isEmpty())
        return FakeReply::apiFailure("Empty message");

    QStringList peopleTags;
    const Json mentions = args.value("mention-id", Json());
    // Anything but an array counts as no mentions, and entries that give no number are skipped:
    // 17, "p-21" and "x" become "chat_mention_recipient,17,chat_mention_recipient,21".
    for (const Json &person : mentions.is_array() ? mentions : Json::array()) {
        if (demoChatNumber(person) != 0)
            peopleTags << QStringLiteral("chat_mention_recipient,%1").arg(demoChatNumber(person));
    }
    const Json from = args.value("from", Json());
    const std::string source = from.is_string() ? from.get<std::string>() : std::string("web");
    // The user's own message starts as read, so it does not raise the unread counts. The id is
    // taken from the counter here without moving it yet.
    Json message{
        {"msgId", m_nextMessageId},
        {"poster", m_team.personaId},
        {"uid", (*channel)["uid"]},
        {"postDate", QDateTime::currentMSecsSinceEpoch()},
        {"text", text},
        {"read", true},
        {"hold", 0},
        {"system_tags", "chat,From " + source},
        {"people_tags", toStd(peopleTags.join(u','))},
        {"private_tags", ""},
        {"public_tags", ""},
    };
    if (auto refused = demoChatRefusal(
            [&] { DemoKeptChat::checkPosted(message, QStringLiteral("the message")); }))
        return *refused;
    // Moved on only after the rule has accepted the message, so a refused post uses up no id.
    ++m_nextMessageId;
    (*channel)["messages"].push_back(message);
    changed((*channel)["uid"]);
    // The client's pending id is sent back unchanged, or as null when it gave none, so that it can
    // match the answer to what it posted.
    return FakeReply::apiSuccess(
        Json{{"newMessage", message}, {"pending-id", args.value("pending-id", Json())}});
}

GatewayAnswer DemoChat::updateChannels() const
{
    // An entry: [0] link type, [1] uid, [2] the count, [3] project, [4] person (direct
    // channels), [5] link id, [6] newest message id, [7] unread without a mention of the user
    // (direct messages are all for the user, so 0 there).
    Json unread = Json::array();
    Json hold = Json::array();
    std::map<qint64, qint64> mine, others, mentions;
    for (const Json &channel : m_channels) {
        const int type = channel["channelType"].get<int>();
        const bool direct = type == demoChatPersonType;
        qint64 unreadCount = 0, quiet = 0, held = 0, newestId = 0;
        // Channels without a project, those of persons and events, are counted together under
        // project 0.
        const qint64 project = channel["projectId"].is_number_integer()
                                   ? channel["projectId"].get<qint64>()
                                   : qint64(0);
        for (const Json &message : channel["messages"]) {
            newestId = std::max(newestId, message["msgId"].get<qint64>());
            const bool isUnread = demoChatUnread(message);
            if (isUnread) {
                ++unreadCount;
                // Of three unread messages in a project channel, one of them mentioning the user,
                // the entry gets a count of 3 and a quiet count of 2, and the mentions of the
                // project grow by 1.
                if (!direct && !mentionsMe(message))
                    ++quiet;
                if (mentionsMe(message))
                    ++mentions[project];
            }
            if (demoChatHeld(message))
                ++held;
            // Tracked questions count whether read or not, for the user or for the others by the
            // person named in the entry.
            if (const auto asker = demoChatQuestionOf(demoChatText(message, "people_tags")))
                ++(*asker == m_team.personaId ? mine : others)[project];
        }
        // Captures by reference and is called after the loop over the messages, when newestId has
        // its final value.
        const auto entry = [&](qint64 count, qint64 quietCount) {
            return Json::array({type, channel["uid"], count, project,
                                direct ? channel.value("personaId", Json(0)) : Json(0),
                                channel["linkId"], newestId, quietCount});
        };
        if (unreadCount > 0)
            unread.push_back(entry(unreadCount, quiet));
        if (held > 0)
            hold.push_back(entry(held, 0));
    }
    // A project gets into a map only by being counted, so none is listed with a total of 0. The
    // map keeps the list in ascending order of project id.
    const auto perProject = [](const std::map<qint64, qint64> &counts) {
        Json list = Json::array();
        for (const auto &[project, total] : counts)
            list.push_back(Json{{"projectid", project}, {"total", total}});
        return list;
    };
    return GatewayAnswer::json(Json{{"unread", unread},
                                    {"hold", hold},
                                    {"trackedCounts", perProject(mine)},
                                    {"trackedCountsOthers", perProject(others)},
                                    {"importantCounts", perProject(mentions)}});
}

// Lists the channels with messages that `keep` accepts, each with those messages alone. `keep` is
// a plain function pointer, so a lambda with captures cannot be passed.
GatewayAnswer DemoChat::modeChannels(const Json &projectId, bool (*keep)(const Json &message)) const
{
    Json channels = Json::array();
    for (const Json &channel : m_channels) {
        // Null asks for all projects. The values are compared as Json, so a project sent as the
        // text "3" does not equal the number 3.
        if (!projectId.is_null() && channel["projectId"] != projectId)
            continue;
        Json found = Json::array();
        for (const Json &message : channel["messages"]) {
            if (keep(message))
                found.push_back(message);
        }
        if (!found.empty())
            channels.push_back(describe(channel, std::move(found), false));
    }
    return GatewayAnswer::json(Json{{"channels", channels}});
}

FakeReply DemoChat::links(const Json &args) const
{
    const Json type = args.value("type", Json());
    const qint64 id = demoChatNumber(args.value("id", Json()));
    const Json *channel = nullptr;
    for (const Json &candidate : m_channels) {
        if (candidate["channelType"] == type && candidate["linkId"].get<qint64>() == id)
            channel = &candidate;
    }
    // What the discussion holds as it stands; an object without one has nothing in it.
    Json summary{
        {"unread", 0},      {"total", 0},        {"total-contacts", 0},    {"unread-contacts", 0},
        {"total-files", 0}, {"unread-files", 0}, {"links", Json::array()}, {"unreadLinks", 0},
        {"hold", 0}};
    // A missing channel is answered with zeros and is not created, unlike in getChannel().
    if (!channel)
        return FakeReply::apiSuccess(summary);

    // Finds links written with href as their sole attribute and plain text inside; anything else
    // is not counted as a link.
    static const QRegularExpression link(
        QStringLiteral("<a href=\"(https?://[^\"]+)\">([^<]*)</a>"));
    // The ending must be the last part of the address and in lower case: docs/plan.pdf is a file,
    // while docs/plan.pdf?v=2 is an ordinary link.
    static const QRegularExpression file(QStringLiteral("\\.(pdf|png|jpg|xlsx|docx|csv)$"));
    QList<qint64> posters, unreadPosters;
    qint64 unread = 0, held = 0, files = 0, unreadFiles = 0, unreadLinks = 0;
    Json fileLinks = Json::array();
    for (const Json &message : (*channel)["messages"]) {
        const bool isUnread = demoChatUnread(message);
        const qint64 poster = message["poster"].get<qint64>();
        if (!posters.contains(poster))
            posters.append(poster);
        if (isUnread) {
            ++unread;
            if (!unreadPosters.contains(poster))
                unreadPosters.append(poster);
        }
        if (demoChatHeld(message))
            ++held;
        auto matches = link.globalMatch(demoChatText(message, "text"));
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            const QString url = match.captured(1);
            const bool isFile = file.match(url).hasMatch();
            // A file is a link as well: it goes into the list and into unreadLinks like the others
            // and is counted here besides. Two links in one message give two entries with the same
            // msgID.
            files += isFile ? 1 : 0;
            unreadFiles += isFile && isUnread ? 1 : 0;
            unreadLinks += isUnread ? 1 : 0;
            fileLinks.push_back(Json{{"time", message["postDate"]},
                                     {"msgID", message["msgId"]},
                                     {"deleteid", message["msgId"]},
                                     {"poster", poster},
                                     {"url", toStd(url)},
                                     {"text", toStd(match.captured(2))},
                                     {"filename", isFile ? toStd(url.section(u'/', -1)) : ""},
                                     {"unread", isUnread},
                                     {"link", toStd(url)}});
        }
    }
    summary["unread"] = unread;
    summary["total"] = qint64((*channel)["messages"].size());
    // Counts different people and not messages: five messages by two posters give 2.
    summary["total-contacts"] = qint64(posters.size());
    summary["unread-contacts"] = qint64(unreadPosters.size());
    summary["total-files"] = files;
    summary["unread-files"] = unreadFiles;
    summary["links"] = std::move(fileLinks);
    summary["unreadLinks"] = unreadLinks;
    summary["hold"] = held;
    return FakeReply::apiSuccess(summary);
}

Json *DemoChat::channelOf(const Json &channelObject)
{
    if (!channelObject.is_object())
        return nullptr;
    const Json type = channelObject.value("channelType", Json());
    // A project channel that comes with a uid is found by it alone; when no channel has that uid,
    // the link is not tried instead.
    if (type == demoChatProjectType && channelObject.contains("uid"))
        return channelOfUid(demoChatNumber(channelObject["uid"]));
    // For a person the client's object names the other side in personaId, which is the channel's
    // linkId here.
    if (type == demoChatPersonType)
        return channelOfLink(type, channelObject.value("personaId", Json()));
    return channelOfLink(type, channelObject.value("linkId", Json()));
}

Json *DemoChat::channelOfLink(const Json &type, const Json &linkId)
{
    // The id may come as a number or a text, but the type is compared as Json and has to be a
    // number to match.
    const qint64 id = demoChatNumber(linkId);
    for (Json &channel : m_channels) {
        if (channel["channelType"] == type && channel["linkId"].get<qint64>() == id)
            return &channel;
    }
    return nullptr;
}

Json *DemoChat::channelOfUid(qint64 uid)
{
    for (Json &channel : m_channels) {
        if (channel["uid"].get<qint64>() == uid)
            return &channel;
    }
    return nullptr;
}

Json *DemoChat::messageOf(const Json &chatId)
{
    // Works without a channel because ids are unique over the whole chat, which addKept() and the
    // shared counter maintain.
    const qint64 id = demoChatNumber(chatId);
    for (Json &channel : m_channels) {
        for (Json &message : channel["messages"]) {
            if (message["msgId"].get<qint64>() == id)
                return &message;
        }
    }
    return nullptr;
}

Json *DemoChat::messageIn(const Json &channelId, const Json &chatId)
{
    // The channel id a client sends is the channel's uid, not its link id.
    Json *channel = channelOfUid(demoChatNumber(channelId));
    if (!channel)
        return nullptr;
    const qint64 id = demoChatNumber(chatId);
    for (Json &message : (*channel)["messages"]) {
        if (message["msgId"].get<qint64>() == id)
            return &message;
    }
    return nullptr;
}

Json *DemoChat::newChannelFor(int linkType, qint64 linkId, qint64 uid)
{
    // A uid of the caller's choice is kept when it is positive and free; otherwise a new one is
    // given.
    if (uid <= 0 || channelOfUid(uid))
        uid = newUid();
    // The record is built aside, and each refusal below returns before the chat or the counter is
    // touched.
    Json record{{"channelType", linkType}, {"linkId", linkId}, {"uid", uid}};
    if (linkType == demoChatProjectType) {
        const auto found = std::find_if(m_team.projects.begin(), m_team.projects.end(),
                                        [&](const Json &p) { return p["projectid"] == linkId; });
        if (found == m_team.projects.end())
            return nullptr;
        record["projectId"] = linkId;
        record["channelName"] = (*found)["pname"];
    } else if (linkType == demoChatPersonType) {
        const Json person = m_team.personById(linkId);
        // There is no channel for an unknown person and none of the user with himself.
        if (person.is_null() || linkId == m_team.personaId)
            return nullptr;
        // The key must be there even without a project, because the overviews read projectId from
        // constant channels with [], which requires it.
        record["projectId"] = nullptr;
        record["personaId"] = linkId;
        record["channelName"] = person["fullname"];
    } else if (linkType == demoChatPlannerType) {
        // With no lookup set, no event can be found, and channels for events are refused.
        const Json event = m_eventLookup ? m_eventLookup(linkId) : Json();
        if (!event.is_object())
            return nullptr;
        record["projectId"] = nullptr;
        record["channelName"] = event.value("summary", Json(""));
    } else {
        return nullptr;
    }
    record["showMore"] = false;
    record["messages"] = Json::array();
    // Keeps the counter past a uid that was handed in: uid 50 moves it from 12 to 51, while uid 5
    // leaves it at 12.
    m_nextUid = std::max(m_nextUid, uid + 1);
    // Appending may move the other channels, so pointers to channels or messages obtained earlier
    // must not be used after this. The channel is in the list before changed() hears of it.
    m_channels.append(std::move(record));
    changed(uid);
    return &m_channels.last();
}

qint64 DemoChat::newUid() const
{
    // The usual case. The number is not reserved here; newChannelFor() moves the counter once the
    // channel is certain.
    if (m_nextUid <= DemoKeptRecord::largestId)
        return m_nextUid;
    std::set<qint64> taken;
    for (const Json &channel : m_channels)
        taken.insert(channel["uid"].get<qint64>());
    // Reached when a uid at the very top of the range has pushed the counter past it. The lowest
    // free number is taken then: with 1, 2 and 4 in use it is 3.
    qint64 uid = 1;
    while (taken.count(uid))
        ++uid;
    return uid;
}

Json *DemoChat::channelFor(int linkType, qint64 linkId, qint64 uid)
{
    // An existing channel keeps its own uid; the one passed in matters only for a new channel. The
    // result is null when no channel can be made for the link.
    if (Json *channel = channelOfLink(Json(linkType), Json(linkId)))
        return channel;
    return newChannelFor(linkType, linkId, uid);
}

void DemoChat::addKept(Json &channel, Json message)
{
    // The channel's messages run oldest first by id, which the client's updates count on: a
    // kept id that is taken, or not past the channel's last, gives way to the next free one.
    qint64 id = message["msgId"].get<qint64>();
    const Json &messages = channel["messages"];
    const bool past = messages.empty() || id > messages.back()["msgId"].get<qint64>();
    // With a last id of 40 in the channel and the counter at 90, a kept 60 stays if it is free in
    // all channels, while 35 becomes 90. The counter is past all ids in use, so its number also
    // keeps the order.
    if (!past || messageOf(Json(id)) || id > largestKeptMessageId)
        id = m_nextMessageId;
    m_nextMessageId = std::max(m_nextMessageId, id + 1);
    message["msgId"] = id;
    // The kept message may carry another uid, since its channel may have been given a new one; the
    // handlers rely on both being equal.
    message["uid"] = channel["uid"];
    // Unlike the commands, this does not call changed().
    channel["messages"].push_back(std::move(message));
}

Json DemoChat::describe(const Json &channel, Json messages, bool showMore)
{
    // Works on a copy, so the shortened message list of an answer never replaces the stored one.
    Json description = channel;
    description["showMore"] = showMore;
    description["messages"] = std::move(messages);
    return description;
}

Json DemoChat::newest(const Json &messages, qint64 count)
{
    Json page = Json::array();
    const qint64 size = qint64(messages.size());
    // Keeps the order oldest first: of 45 messages a count of 30 takes positions 15 to 44, and a
    // count above the size takes them all.
    for (qint64 i = std::max<qint64>(size - count, 0); i < size; ++i)
        page.push_back(messages[size_t(i)]);
    return page;
}

bool DemoChat::mentionsMe(const Json &message) const
{
    // A tracked question put to the user is not a mention by this measure; it is counted
    // separately in updateChannels().
    return demoChatHasTag(demoChatText(message, "people_tags"),
                          QStringLiteral("chat_mention_recipient"), m_team.personaId);
}
