#pragma once

#include <QSharedPointer>

class ChatChannel;
class QWidget;

// The headers the chat screens put above a channel: the channel's own header (tapping a linked
// one opens the channel's page). An event's chat page shows `CalendarEventChatLine` instead.
namespace ChatHeaders {

QWidget *channelHeader(const QSharedPointer<ChatChannel> &channel, bool linked);

} // namespace ChatHeaders
