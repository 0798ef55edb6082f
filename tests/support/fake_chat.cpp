/*
 * Answers the chat commands of a service double from channels and messages held in memory, so that
 * what one command changes shows in the answers of the next. The constructor registers a handler
 * for each command; a handler decodes its arguments, finds the channel or message in `m_channels`,
 * changes it in place where the command asks for that, and answers with a copy. Channels are kept
 * by uid and their messages by id, and that order alone decides what counts as newest. Tests fill
 * the same store directly and read it, or the arguments the service received, back afterwards.
 */
#include "fake_chat.h"

#include "block_reader.h"

#include <QDateTime>
#include <QStringList>

namespace {

// Reads a number given as a JSON integer or as decimal text, so 42 and "42" are the same id.
// Everything else gives `fallback`: null, booleans, fractions, and text that is not wholly a
// number, such as "p-42" or an empty string.
qint64 fakeChatInteger(const Json &value, qint64 fallback = 0)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_string()) {
        bool ok = false;
        const qint64 number = fromStd(value.get<std::string>()).toLongLong(&ok);
        return ok ? number : fallback;
    }
    return fallback;
}

FakeReply fakeChatAnswer(const Json &data)
{
    return FakeReply::apiSuccess(data);
}

// The people tags without the question entries, then the question of `persona` when given.
QString fakeChatTrackedTags(const QString &tags, std::optional<qint64> persona)
{
    QStringList kept;
    // Skipping empty parts matters for a message without tags: its empty text gives no part at
    // all, so the first tag added gets no comma before it.
    const QStringList parts = tags.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Goes by index because a question takes two parts, the word and its person, and both must go.
    // With persona 23, "a,5,chat_mention_tracked,17" becomes "a,5,chat_mention_tracked,23";
    // without a persona it becomes "a,5". Questions to every person are dropped, so at most one is
    // left.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts[i].trimmed() == QLatin1String("chat_mention_tracked")) {
            ++i; // and its person
            continue;
        }
        kept.append(parts[i]);
    }
    if (persona)
        kept << QStringLiteral("chat_mention_tracked") << QString::number(*persona);
    return kept.join(QLatin1Char(','));
}

} // namespace

// The handlers keep `this` and read the store when a request comes, not when they are registered.
// Channels and messages added later are therefore seen, and this object must stay alive and in
// place for as long as the service may call them.
FakeChat::FakeChat(FakeService &service)
{
    service.answerCommand(QStringLiteral("chat.getChannel"), [this](const HttpRequest &r) {
        const Json args = commandArgs(r);
        const qint64 type = fakeChatInteger(args.value("type", Json()));
        const qint64 id = fakeChatInteger(args.value("id", Json()));
        // A missing or unreadable count means 30 messages.
        const int count = int(fakeChatInteger(args.value("count", Json()), 30));
        Json all = Json::array();
        for (const auto &[uid, channel] : m_channels) {
            // A channel is linked by "linkId" or, when its description has none, by "personaId",
            // so the "id" argument is compared with whichever of the two is there.
            const Json &d = channel.description;
            const qint64 link = d.contains("linkId")
                                    ? fakeChatInteger(d["linkId"])
                                    : fakeChatInteger(d.value("personaId", Json()));
            if (fakeChatInteger(d["channelType"]) == type && link == id)
                all.push_back(describe(uid, count));
        }
        return fakeChatAnswer(Json{{"all", all}});
    });
    service.answerCommand(QStringLiteral("chat.getMessages"), [this](const HttpRequest &r) {
        const Json args = commandArgs(r);
        const Channel *channel = channelOf(args.value("channel-obj", Json()));
        if (!channel)
            return FakeReply::apiFailure("no such channel");
        const int count = int(fakeChatInteger(args.value("msg-count", Json()), 30));
        return fakeChatAnswer(Json{{"messages", newestFirst(*channel, std::nullopt, count)}});
    });
    service.answerCommand(QStringLiteral("chat.updateChannel"), [this](const HttpRequest &r) {
        const Json args = commandArgs(r);
        const Channel *channel = channelOf(args.value("channel-obj", Json()));
        if (!channel)
            return FakeReply::apiFailure("no such channel");
        const Json last = args.value("last-msg-id", Json());
        // The bound is inclusive: the message with the id "last-msg-id" is sent again along with
        // those after it.
        const std::optional<qint64> from =
            last.is_null() ? std::nullopt : std::optional(fakeChatInteger(last));
        return fakeChatAnswer(Json{{"newMessages", newestFirst(*channel, from, std::nullopt)}});
    });
    service.answerCommand(QStringLiteral("chat.postmsg"), [this](const HttpRequest &r) {
        const Json args = commandArgs(r);
        const qint64 uid = fakeChatInteger(args.value("uid", Json()));
        const auto found = m_channels.find(uid);
        if (found == m_channels.end())
            return FakeReply::apiFailure("no such channel");
        // The id is taken only once the channel is known, so a refused post uses none up and
        // `nextId` still tells the id of the next stored message. `addMessage` does not move this
        // counter: a message added to the channel under an id still to come is replaced by the
        // post that gets that id.
        const qint64 id = m_nextId++;
        Json posted = message(id, uid, QLatin1String(me), QDateTime::currentMSecsSinceEpoch(),
                              fromStd(args.value("message", std::string())));
        posted["system_tags"] = "From " + args.value("from", std::string("web"));
        // The user's own message counts as read from the start, so it adds nothing to the unread
        // answers.
        posted["read"] = true;
        found->second.messages[id] = posted;
        return fakeChatAnswer(Json{{"newMessage", posted}});
    });
    service.answerCommand(QStringLiteral("chat.holdMessage"), [this](const HttpRequest &r) {
        const Json args = commandArgs(r);
        Json *stored = findMessageIn(fakeChatInteger(args.value("channel-id", Json())),
                                     fakeChatInteger(args.value("chatid", Json())));
        if (!stored)
            return FakeReply::apiFailure("no such message in this channel");
        (*stored)["hold"] = args.value("st", Json(0));
        return fakeChatAnswer(true);
    });
    service.answerCommand(QStringLiteral("chat.trackMessage"), [this](const HttpRequest &r) {
        const Json args = commandArgs(r);
        Json *stored = findMessageIn(fakeChatInteger(args.value("channel-id", Json())),
                                     fakeChatInteger(args.value("chatid", Json())));
        if (!stored)
            return FakeReply::apiFailure("no such message in this channel");
        // Only a JSON true sets the question; any other value, or no "st", just removes the one
        // that is there.
        const bool tracked = args.value("st", Json(false)) == true;
        const QString tags = fromStd(stored->value("people_tags", std::string()));
        const std::optional<qint64> persona =
            tracked ? std::optional(fakeChatInteger(args.value("persona-id", Json())))
                    : std::nullopt;
        (*stored)["people_tags"] = toStd(fakeChatTrackedTags(tags, persona));
        return fakeChatAnswer(Json{{"msg", *stored}});
    });
    service.answerCommand(QStringLiteral("chat.tagMessage"), [this](const HttpRequest &r) {
        const Json args = commandArgs(r);
        // No channel is named in this command, so the message is looked for in all of them. Both
        // tag texts are replaced each time, and one left out of the arguments is cleared.
        Json *stored = findMessage(fakeChatInteger(args.value("chatid", Json())));
        if (!stored)
            return FakeReply::apiFailure("no such message");
        (*stored)["public_tags"] = args.value("public-tags", Json(""));
        (*stored)["private_tags"] = args.value("private-tags", Json(""));
        return fakeChatAnswer(Json{{"msg", *stored}});
    });
    for (const char *command : {"chat.clearmessages", "chat.unclearmessages"}) {
        // The two commands differ only in the flag they store. It is worked out here and captured
        // by value, because the handler runs long after the loop has ended.
        const bool read = QLatin1String(command) == QLatin1String("chat.clearmessages");
        service.answerGateway(QLatin1String(command), [this, read](const GatewayCommand &c) {
            Json *stored = findMessage(fakeChatInteger(c.argsObject().value("chatid", Json())));
            if (!stored)
                return GatewayAnswer::error(QStringLiteral("no such message"));
            (*stored)["read"] = read;
            return GatewayAnswer::success(true);
        });
    }
    scriptOverview(service);
}

Json FakeChat::channel(int channelType, qint64 linkId, qint64 uid, std::optional<qint64> projectId)
{
    Json description = Json::object();
    description["channelType"] = channelType;
    // Only one of the two link keys is written, and the lookups rely on that: they test which key
    // is present rather than the channel type.
    if (channelType == 3)
        description["personaId"] = linkId;
    else
        description["linkId"] = linkId;
    description["uid"] = uid;
    // Without a project the key is left out, so the channel shows up in the project commands only
    // when they ask for no project.
    if (projectId)
        description["projectId"] = *projectId;
    description["channelName"] = "Channel " + std::to_string(uid);
    return description;
}

// `poster` is the bare person number: "23" is stored as "p-23". The message starts unread, not
// held and without tags; callers change the returned object for any other state.
Json FakeChat::message(qint64 msgId, qint64 uid, const QString &poster, qint64 postDateMs,
                       const QString &text)
{
    return Json{{"msgId", msgId},
                {"poster", "p-" + toStd(poster)},
                {"uid", uid},
                {"postDate", postDateMs},
                {"system_tags", "From web"},
                {"people_tags", ""},
                {"private_tags", ""},
                {"public_tags", ""},
                {"read", false},
                {"hold", 0},
                {"text", toStd(text)}};
}

Json FakeChat::commandArgs(const HttpRequest &request)
{
    return BlockReader::readArgsObject(request.queryValue(QStringLiteral("args")));
}

QList<Json> FakeChat::sentArgs(const FakeService &service, const QString &command)
{
    QList<Json> sent;
    for (const HttpRequest &request : service.commandRequests(command))
        sent.append(commandArgs(request));
    return sent;
}

// Joins the batches in the order received and keeps the order of the commands within each one.
QList<Json> FakeChat::gatewayArgs(const FakeService &service, const QString &command)
{
    QList<Json> sent;
    for (const GatewayBatch &batch : service.gatewayBatches()) {
        for (const GatewayCommand &c : batch.commands) {
            if (c.name == command)
                sent.append(c.argsObject());
        }
    }
    return sent;
}

// The description must hold "uid" and "channelType", which are read without a fallback. Adding a
// uid again replaces its description and keeps its messages.
void FakeChat::addChannel(const Json &description)
{
    Channel &channel = m_channels[fakeChatInteger(description["uid"])];
    channel.description = description;
    // Messages live only in the channel's map, and `describe` writes the "messages" of an answer
    // from there, so a list that came with the description is not kept.
    channel.description.erase("messages");
}

// Files the message under the `uid` given here, whatever "uid" the message itself carries; an id
// already in that channel is replaced. An unknown uid gets a new entry without a description, and
// `addChannel` must fill that in before a command searches the channels.
void FakeChat::addMessage(qint64 uid, const Json &message)
{
    m_channels[uid].messages[fakeChatInteger(message["msgId"])] = message;
}

bool FakeChat::containsMessage(qint64 msgId) const
{
    return !messageOf(msgId).is_null();
}

// Gives a copy, or null when no channel has the message. Should two channels hold the same id, the
// one with the lower uid answers.
Json FakeChat::messageOf(qint64 msgId) const
{
    for (const auto &[uid, channel] : m_channels) {
        const auto found = channel.messages.find(msgId);
        if (found != channel.messages.end())
            return found->second;
    }
    return Json();
}

Json FakeChat::describe(qint64 uid, std::optional<int> count) const
{
    const auto found = m_channels.find(uid);
    if (found == m_channels.end())
        return Json();
    Json description = found->second.description;
    description["messages"] = newestFirst(found->second, std::nullopt, count);
    // True only when a count was asked for and it left messages out: 35 stored with a count of 30
    // gives true, exactly 30 gives false.
    description["showMore"] = count && int(found->second.messages.size()) > *count;
    return description;
}

// The channel type must match in every case; then any one of uid, link or person is enough.
// Channels are tried in order of uid and the first to match by any key wins, so a matching "uid"
// does not go before a "linkId" that fits an earlier channel.
const FakeChat::Channel *FakeChat::channelOf(const Json &channelObj) const
{
    // An argument that was not sent arrives here as null and ends as "no such channel".
    if (!channelObj.is_object())
        return nullptr;
    const qint64 type = fakeChatInteger(channelObj.value("channelType", Json()));
    for (const auto &[uid, channel] : m_channels) {
        const Json &d = channel.description;
        if (fakeChatInteger(d["channelType"]) != type)
            continue;
        if (channelObj.contains("uid") && fakeChatInteger(channelObj["uid"]) == uid)
            return &channel;
        // Both sides must have the key before it is read, since a channel holds just one of the
        // two link keys.
        if (channelObj.contains("linkId") && d.contains("linkId") &&
            fakeChatInteger(channelObj["linkId"]) == fakeChatInteger(d["linkId"]))
            return &channel;
        if (channelObj.contains("personaId") && d.contains("personaId") &&
            fakeChatInteger(channelObj["personaId"]) == fakeChatInteger(d["personaId"]))
            return &channel;
    }
    return nullptr;
}

// The pointer leads to the stored message itself, so what a handler writes through it stays. It
// holds until that message or its channel is taken out of the map; adding others does not move it.
Json *FakeChat::findMessageIn(qint64 uid, qint64 msgId)
{
    const auto channel = m_channels.find(uid);
    if (channel == m_channels.end())
        return nullptr;
    const auto found = channel->second.messages.find(msgId);
    return found == channel->second.messages.end() ? nullptr : &found->second;
}

Json *FakeChat::findMessage(qint64 msgId)
{
    for (auto &[uid, channel] : m_channels) {
        const auto found = channel.messages.find(msgId);
        if (found != channel.messages.end())
            return &found->second;
    }
    return nullptr;
}

// Walks the map from its highest id down; "postDate" plays no part. With ids 5, 6 and 7, `from` 6
// gives 7 and 6, and a `count` of 1 gives 7 alone.
Json FakeChat::newestFirst(const Channel &channel, std::optional<qint64> from,
                           std::optional<int> count)
{
    // Starts as an array so that a channel without messages answers an empty list and not null.
    Json list = Json::array();
    for (auto it = channel.messages.rbegin(); it != channel.messages.rend(); ++it) {
        // Ids only get lower from here on, so the walk can stop at the first one below the bound.
        if (from && it->first < *from)
            break;
        if (count && int(list.size()) >= *count)
            break;
        list.push_back(it->second);
    }
    return list;
}

void FakeChat::scriptOverview(FakeService &service)
{
    // The chat modes: the channels of project "id" (all without one) with the messages of the
    // mode, unread ("unread") or held ("hold").
    service.answerGateway(
        QStringLiteral("chat.getMessagesByProject"), [this](const GatewayCommand &c) {
            const Json args = c.argsObject();
            // Any other mode, or none, means unread.
            const bool held = args.value("msg-mode", Json()) == "hold";
            return GatewayAnswer::json(
                Json{{"channels", channelsWith(args.value("id", Json()), [held](const Json &m) {
                          // A message lacking the field counts as not held, and as unread.
                          return held ? m.value("hold", Json(0)) != 0
                                      : m.value("read", Json(false)) != true;
                      })}});
        });
    service.answerGateway(
        QStringLiteral("chat.getMessagesbyMentioning"), [this](const GatewayCommand &c) {
            const Json args = c.argsObject();
            const QString tag = fromStd(args.value("tag", std::string()));
            // `tag` may be captured by reference because `channelsWith` has finished with the
            // filter before this handler returns.
            return GatewayAnswer::success(
                channelsWith(args.value("project-id", Json()), [&tag](const Json &m) {
                    // Entries are pairs of a word and a person number.
                    const QStringList parts =
                        fromStd(m.value("people_tags", std::string())).split(u',');
                    // Stops one part early so that there is always a part after the word to
                    // compare; a text without a comma never matches.
                    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
                        if (parts[i].trimmed() == tag &&
                            parts[i + 1].trimmed() == QLatin1String(me))
                            return true;
                    }
                    return false;
                }));
        });
    service.answerCommand(QStringLiteral("chat.channel.links"), [this](const HttpRequest &r) {
        const Json args = commandArgs(r);
        const qint64 type = fakeChatInteger(args.value("type", Json()));
        const qint64 id = fakeChatInteger(args.value("id", Json()));
        for (const auto &[uid, channel] : m_channels) {
            const Json &d = channel.description;
            const qint64 link = d.contains("linkId")
                                    ? fakeChatInteger(d["linkId"])
                                    : fakeChatInteger(d.value("personaId", Json()));
            if (fakeChatInteger(d["channelType"]) != type || link != id)
                continue;
            // Counted afresh from the stored messages at each request, so posts and read marks
            // show at once. The first channel that fits the link gives the answer.
            qint64 unread = 0;
            for (const auto &[msgId, message] : channel.messages)
                unread += message.value("read", Json(false)) == true ? 0 : 1;
            return fakeChatAnswer(Json{{"unread", unread},
                                       {"total", qint64(channel.messages.size())},
                                       {"links", Json::array()}});
        }
        // A link without a channel is no failure here: it answers zeros, and no "links" key.
        return fakeChatAnswer(Json{{"unread", 0}, {"total", 0}});
    });
    service.answerGateway(QStringLiteral("chat.updatechannels"), [this](const GatewayCommand &) {
        // Posting or reading messages does not touch these counts; a test that needs them to
        // follow sets them itself.
        return GatewayAnswer::json(channelCounts);
    });
}

// Gives copies of the channels in order of uid, each with the messages `keep` accepts, newest
// first.
Json FakeChat::channelsWith(const Json &projectId,
                            const std::function<bool(const Json &message)> &keep) const
{
    Json channels = Json::array();
    for (const auto &[uid, channel] : m_channels) {
        const Json &d = channel.description;
        // The project is compared as JSON, not through `fakeChatInteger`, so the number 7 and the
        // text "7" are different projects here.
        if (!projectId.is_null() && d.value("projectId", Json()) != projectId)
            continue;
        Json messages = Json::array();
        for (auto it = channel.messages.rbegin(); it != channel.messages.rend(); ++it) {
            if (keep(it->second))
                messages.push_back(it->second);
        }
        // A channel with nothing to show is left out altogether rather than listed with an empty
        // list.
        if (messages.empty())
            continue;
        // The messages go into a copy, so the stored description stays without them.
        Json description = d;
        description["messages"] = std::move(messages);
        channels.push_back(std::move(description));
    }
    return channels;
}
