/*
 * Copies what a header needs out of a channel into a plain record and builds the header widget
 * from it. The event alone is not copied but fetched through a callback, so it is read from the
 * channel at the time of asking.
 */
#include "pages/chat/chat_headers.h"

#include "pages/parts/channel_header.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/persona.h"

QWidget *ChatHeaders::channelHeader(const QSharedPointer<ChatChannel> &channel, bool linked)
{
    ChannelHeader::Channel record;
    record.linkType = channel->linkId().channelType;
    if (const auto project = channel->projectId())
        record.projectId = QString::number(*project);
    if (record.linkType == LinkType::persona && channel->persona())
        record.otherPersonaId = channel->persona()->id();
    record.name = channel->channelName().value_or(QString());
    // Held weakly, so a header left standing does not keep its channel alive; once the channel is
    // gone the callback gives a null event.
    const QWeakPointer<ChatChannel> weak = channel;
    record.event = [weak]() -> QSharedPointer<CalendarEvent> {
        const QSharedPointer<ChatChannel> held = weak.toStrongRef();
        return held ? held->event() : QSharedPointer<CalendarEvent>();
    };
    record.route = channel->route();
    auto *header = new ChannelHeader(record, linked);
    header->setObjectName(QStringLiteral("channelHeader"));
    return header;
}
