#pragma once

#include <QSharedPointer>

class ChatChannel;
class ChatMessage;

// One row of a chat mode's list: a channel's header (no message), or one of its messages.
struct ChatModeRow
{
    QSharedPointer<ChatChannel> channel;
    QSharedPointer<ChatMessage> message;

    bool isHeader() const { return message.isNull(); }
};
