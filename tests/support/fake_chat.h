#pragma once

#include "fake_service.h"
#include "utils/extensions/json.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>

// The chat of the service double: a few channels with their messages in the server's own
// shape, and scripts of the chat commands that read and change them.
//
//   FakeChat chat(service);                        // scripts the commands below
//   chat.addChannel(FakeChat::channel(2, 55, 901, 7));   // project 55's channel, uid 901
//   chat.addMessage(901, FakeChat::message(4567, 901, "23", postDate, "Hello"));
//
//   "chat.getChannel"        {"all": [the channels of "type"/"id" with their last "count"
//                            messages]} (an empty list for an unknown link)
//   "chat.getMessages"       {"messages": [the last "msg-count" messages of "channel-obj"]}
//   "chat.updateChannel"     {"newMessages": [messages of "channel-obj" from "last-msg-id" on;
//                            all of them when it is none]}
//   "chat.postmsg"           stores a message of the user (next id, "From <from>") in the
//                            channel of "uid", answers {"newMessage": message}
//   "chat.holdMessage"       sets "hold" to "st", answers true
//   "chat.trackMessage"      adds or removes "chat_mention_tracked,<persona-id>" in the people
//                            tags, answers {"msg": message}
//                            (both find "chatid" in the channel whose uid is "channel-id", as
//                            the server names channels; another number is refused)
//   "chat.tagMessage"        sets both tag texts, answers {"msg": message}
//   "chat.clearmessages" and "chat.unclearmessages" (gateway)   set "read", answer true
//   "chat.getMessagesByProject" (gateway)   {"channels": [the channels of project "id" (all
//                            without one) with their unread ("msg-mode" "unread") or held
//                            ("hold") messages, newest first]}
//   "chat.getMessagesbyMentioning" (gateway)   {"success": [the channels of "project-id" with
//                            the messages whose people tags hold "<tag>,<me>"]}
//   "chat.channel.links"     {"unread", "total", "links": []} of the channel of "type"/"id"
//   "chat.updatechannels" (gateway)   `channelCounts` as it stands (the tests set it)
// A command naming an unknown message or channel fails ("no such message"/"no such channel").
//
// A test that needs another answer scripts the command on the service afterwards (a later
// Always script replaces the chat's, Once scripts go first).
class FakeChat
{
public:
    // The signed-in user's person (the session fixture's person).
    static constexpr const char *me = "17";

    explicit FakeChat(FakeService &service);

    // The answer of "chat.updatechannels", read at each request.
    Json channelCounts = Json::object();

    // A channel description without messages: "channelType", "linkId" (or "personaId" for a
    // person channel, type 3), "uid", "projectId" when given, "channelName".
    static Json channel(int channelType, qint64 linkId, qint64 uid,
                        std::optional<qint64> projectId = std::nullopt);
    // A message object as the server sends it.
    static Json message(qint64 msgId, qint64 uid, const QString &poster, qint64 postDateMs,
                        const QString &text);

    // The arguments of a chat command as a map ("channel-obj" as an object).
    static Json commandArgs(const HttpRequest &request);
    // The arguments of every single command of that name the service received, in order.
    static QList<Json> sentArgs(const FakeService &service, const QString &command);
    // The arguments of every gateway command of that name the service received, in order.
    static QList<Json> gatewayArgs(const FakeService &service, const QString &command);

    void addChannel(const Json &description);
    void addMessage(qint64 uid, const Json &message);
    bool containsMessage(qint64 msgId) const;
    Json messageOf(qint64 msgId) const;
    // The channel's description with all its messages, newest first.
    Json describe(qint64 uid, std::optional<int> count = std::nullopt) const;
    qint64 nextId() const { return m_nextId; }

private:
    struct Channel
    {
        Json description;
        std::map<qint64, Json> messages; // by id
    };

    const Channel *channelOf(const Json &channelObj) const;
    Json *findMessage(qint64 msgId);
    // The message of the channel of this uid, as the server names a channel in "channel-id".
    Json *findMessageIn(qint64 uid, qint64 msgId);
    static Json newestFirst(const Channel &channel, std::optional<qint64> from,
                            std::optional<int> count);

    std::map<qint64, Channel> m_channels; // by uid
    // The chat modes' and the chat service's commands.
    void scriptOverview(FakeService &service);
    Json channelsWith(const Json &projectId,
                      const std::function<bool(const Json &message)> &keep) const;

    qint64 m_nextId = 7000;
};
