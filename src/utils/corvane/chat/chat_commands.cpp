/*
 * Turns typed arguments into the JSON objects that the chat commands expect and takes the one
 * wanted part out of each answer. The loads sent in a session, and posts, hand back an optional:
 * no value means that the session ended, a JSON null that the answer lacked the expected key. The
 * discussion summary and the changes of single messages go through `Corvane::require()` without a
 * session check here, so a caller that cares about the session compares it itself, as
 * `ChatMessage` does. `chatListOf` is the shared path: it awaits the sending and moves the wanted
 * member out.
 */
#include "utils/corvane/chat/chat_commands.h"

#include "utils/corvane/command_answer.h"
#include "utils/corvane/corvane.h"

namespace {

// No project goes out as an explicit null, so the key stands in the arguments either way.
Json chatProjectArg(std::optional<qint64> project)
{
    return project ? Json(*project) : Json();
}

// The list a load answers under `key` (null when the answer has none), or none for a session
// that ended.
QCoro::Task<std::optional<Json>> chatListOf(QCoro::Task<std::optional<Json>> sending,
                                            const char *key)
{
    // The task is a parameter of this coroutine, so it lives until the answer is in; a failed
    // command comes out here as its exception. `key` is held as a bare pointer across the wait, so
    // callers pass string literals.
    std::optional<Json> answer = co_await std::move(sending);
    if (!answer)
        co_return std::nullopt;
    // Moved out, not copied: a list of tens of thousands of messages.
    if (!answer->is_object() || !answer->contains(key))
        co_return Json();
    // The key is known to be present here, so `operator[]` inserts nothing.
    co_return std::move((*answer)[key]);
}

} // namespace

// Does not use `chatListOf`, because an answer without data is an error here and not a null list.
QCoro::Task<std::optional<Json>> ChatCommands::getChannel(LinkId linkId, int count)
{
    const QString command = QStringLiteral("chat.getChannel");
    Json args = Json::object();
    args["type"] = LinkTypes::value(linkId.channelType);
    args["id"] = linkId.id;
    args["count"] = count;
    std::optional<Json> data = co_await Corvane::sendInSession(command, std::move(args));
    if (!data)
        co_return std::nullopt;
    const CommandAnswer answer(command, *data);
    // Called for its check alone: the result is not used, and the text says what was wrong.
    answer.object(QStringLiteral("the answer has no data"));
    // A missing "all" becomes an empty array, so the caller can loop without a null check, and
    // none keeps its one meaning of an ended session.
    co_return answer.takeOptionalList("all", *data).value_or(Json::array());
}

// Not a coroutine itself: the arguments are built and handed to `Corvane::sendInSession` during
// this call, and the caller awaits the task of `chatListOf`.
QCoro::Task<std::optional<Json>> ChatCommands::getMessages(Json channel, int count)
{
    Json args = Json::object();
    args["channel-obj"] = std::move(channel);
    args["msg-count"] = count;
    args["msg-type"] = "all";
    return chatListOf(Corvane::sendInSession(QStringLiteral("chat.getMessages"), std::move(args)),
                      "messages");
}

QCoro::Task<std::optional<Json>> ChatCommands::updateChannel(Json channel,
                                                             std::optional<qint64> lastMessageId)
{
    Json args = Json::object();
    args["channel-obj"] = std::move(channel);
    // A channel without a stored message sends the key with null and does not leave it out.
    args["last-msg-id"] = lastMessageId ? Json(*lastMessageId) : Json();
    return chatListOf(Corvane::sendInSession(QStringLiteral("chat.updateChannel"), std::move(args)),
                      "newMessages");
}

QCoro::Task<std::optional<Json>> ChatCommands::post(Post post)
{
    Json args = Json::object();
    args["linktype"] = LinkTypes::value(post.linkId.channelType);
    args["linkid"] = post.linkId.id;
    args["uid"] = post.uid;
    args["message"] = toStd(post.text);
    // Starts as null, which is what a post without mentions sends; mentions 7 and 9 go out as
    // [7,9], and a list that is present but empty as [].
    Json mentions;
    if (post.mentions) {
        mentions = Json::array();
        // `std::as_const` keeps the loop from detaching the shared list.
        for (qint64 id : std::as_const(*post.mentions))
            mentions.push_back(id);
    }
    args["mention-id"] = std::move(mentions);
    args["pending-id"] = toStd(post.pendingId);
    args["from"] = toStd(post.from);
    return chatListOf(Corvane::sendInSession(QStringLiteral("chat.postmsg"), std::move(args)),
                      "newMessage");
}

QCoro::Task<std::optional<ChatLinks>> ChatCommands::links(LinkId linkId)
{
    Json args = Json::object();
    args["type"] = LinkTypes::value(linkId.channelType);
    args["id"] = linkId.id;
    const Json data =
        co_await Corvane::require().send(QStringLiteral("chat.channel.links"), std::move(args));
    // The summary takes its id from the request, not from the answer; a null answer gives none.
    co_return ChatLinks::fromSite(linkId.id, data);
}

QCoro::Task<std::optional<Json>> ChatCommands::messagesByProject(std::optional<qint64> project,
                                                                 QString messageMode)
{
    Json args = Json::object();
    args["id"] = chatProjectArg(project);
    args["msg-mode"] = toStd(messageMode);
    args["type"] = Json();
    return chatListOf(
        Corvane::thrumletInSession(QStringLiteral("chat.getMessagesByProject"), std::move(args)),
        "channels");
}

QCoro::Task<std::optional<Json>> ChatCommands::messagesByMentioning(std::optional<qint64> project)
{
    Json args = Json::object();
    args["project-id"] = chatProjectArg(project);
    args["tag"] = "chat_mention_recipient";
    // The channels of this answer stand under "success", those of `messagesByProject` under
    // "channels".
    return chatListOf(
        Corvane::thrumletInSession(QStringLiteral("chat.getMessagesbyMentioning"), std::move(args)),
        "success");
}

QCoro::Task<> ChatCommands::setRead(qint64 messageId, bool read)
{
    Json args = Json::object();
    args["chatid"] = messageId;
    // The flag picks the command and is not itself among the arguments. A refusal reaches the
    // caller as an exception of the awaited task.
    co_await Corvane::require().thrumlet(read ? QStringLiteral("chat.clearmessages")
                                              : QStringLiteral("chat.unclearmessages"),
                                         std::move(args));
}

QCoro::Task<> ChatCommands::setHold(qint64 channel, qint64 messageId, int hold)
{
    Json args = Json::object();
    args["channel-id"] = channel;
    args["chatid"] = messageId;
    // The same key carries a number here and a boolean in `setTracked`.
    args["st"] = hold;
    co_await Corvane::require().send(QStringLiteral("chat.holdMessage"), std::move(args));
}

QCoro::Task<Json> ChatCommands::setTracked(qint64 channel, qint64 messageId, bool tracked,
                                           std::optional<qint64> persona)
{
    Json args = Json::object();
    args["channel-id"] = channel;
    args["chatid"] = messageId;
    args["st"] = tracked;
    args["persona-id"] = persona ? Json(*persona) : Json();
    const Json answer =
        co_await Corvane::require().send(QStringLiteral("chat.trackMessage"), std::move(args));
    // A null tells `ChatMessage::setTracked` to keep the question as the person set it.
    co_return jsonMemberOrNull(answer, "msg");
}

// The command replaces both texts together, so a caller that changes one passes the current value
// of the other as well, as `ChatMessage::saveTags` does.
QCoro::Task<> ChatCommands::setTags(qint64 messageId, QString publicTags, QString privateTags)
{
    Json args = Json::object();
    args["chatid"] = messageId;
    args["public-tags"] = toStd(publicTags);
    args["private-tags"] = toStd(privateTags);
    co_await Corvane::require().send(QStringLiteral("chat.tagMessage"), std::move(args));
}
