#pragma once

#include <QSharedPointer>

class CalendarEvent;
class ChatChannel;
class QWidget;

// The headers the chat screens put above a channel: the channel's own header (tapping a linked
// one opens the channel's page) and, on an event's chat page, the event's line.
namespace ChatHeaders {

QWidget *channelHeader(const QSharedPointer<ChatChannel> &channel, bool linked);
// Until the calendar screens bring the event's chat line, the event's summary.
QWidget *eventLine(const QSharedPointer<CalendarEvent> &event);

} // namespace ChatHeaders
