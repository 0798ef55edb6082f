#pragma once

#include "utils/corvane/chat/chat_links.h"
#include "utils/corvane/link_id.h"
#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The chat commands of the service: their names, their arguments and the checks of their
// answers. Loads belong to the session they were sent in: their answer is none when it ended
// meanwhile (`Corvane::sendInSession`). Changes of one message are not: the message puts its
// earlier value back when one fails. A malformed answer is an AnswerError naming the command;
// the records inside the lists are read (and refused one by one) by the channels and messages.
class ChatCommands
{
public:
    // "chat.getChannel": the descriptions of the channels in the answer ("all"; empty when
    // it has none).
    static QCoro::Task<std::optional<Json>> getChannel(LinkId linkId, int count);
    // "chat.getMessages": the latest messages of a channel (`channel` as the server names it);
    // null when the answer has none.
    static QCoro::Task<std::optional<Json>> getMessages(Json channel, int count);
    // "chat.updateChannel": the messages after `lastMessageId`; null when the answer has none.
    static QCoro::Task<std::optional<Json>> updateChannel(Json channel,
                                                          std::optional<qint64> lastMessageId);

    // What "chat.postmsg" sends.
    struct Post
    {
        LinkId linkId;
        qint64 uid = 0;
        QString text;
        // None: the message names nobody.
        std::optional<QList<qint64>> mentions;
        // The sender's own identifier of the post and the client that sends it.
        QString pendingId;
        QString from;
    };
    // "chat.postmsg": the stored message ("newMessage"); null when the answer has none.
    static QCoro::Task<std::optional<Json>> post(Post post);

    // "chat.channel.links": the summary of a discussion; none when the server has none.
    static QCoro::Task<std::optional<ChatLinks>> links(LinkId linkId);

    // "chat.getMessagesByProject" (the unread and hot lists, `messageMode` "unread" or "hot")
    // and "chat.getMessagesbyMentioning" (the mentions of the user): the channels with their
    // messages; null when the answer is no map or has none.
    static QCoro::Task<std::optional<Json>> messagesByProject(std::optional<qint64> project,
                                                              QString messageMode);
    static QCoro::Task<std::optional<Json>> messagesByMentioning(std::optional<qint64> project);

    // "chat.clearmessages" (read) or "chat.unclearmessages", through the gateway.
    static QCoro::Task<> setRead(qint64 messageId, bool read);
    // "chat.holdMessage" with the hold's number.
    static QCoro::Task<> setHold(qint64 channel, qint64 messageId, int hold);
    // "chat.trackMessage": the server's record of the message ("msg"); null when it sent none.
    static QCoro::Task<Json> setTracked(qint64 channel, qint64 messageId, bool tracked,
                                        std::optional<qint64> persona);
    // "chat.tagMessage" with both tag texts.
    static QCoro::Task<> setTags(qint64 messageId, QString publicTags, QString privateTags);
};
