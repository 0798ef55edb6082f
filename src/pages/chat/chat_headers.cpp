#include "pages/chat/chat_headers.h"

#include "pages/parts/channel_header.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/persona.h"
#include "widgets/general/text/styled_text.h"

namespace {

// The event's summary, following the event as it loads and changes.
class ChatEventSummaryLine : public StyledText
{
public:
    explicit ChatEventSummaryLine(QSharedPointer<CalendarEvent> event)
        : StyledText(QString(), TextStyle{}.withWeight(700)), m_event(std::move(event))
    {
        setObjectName(QStringLiteral("eventLine"));
        setRole(TextRole::titleMedium);
        setContentsMargins(12, 0, 12, 0);
        connect(m_event.data(), &CalendarEvent::changed, this,
                [this] { setText(m_event->summary()); });
        setText(m_event->summary());
    }

private:
    QSharedPointer<CalendarEvent> m_event;
};

} // namespace

QWidget *ChatHeaders::channelHeader(const QSharedPointer<ChatChannel> &channel, bool linked)
{
    ChannelHeader::Channel record;
    record.linkType = channel->linkId().channelType;
    if (const auto project = channel->projectId())
        record.projectId = QString::number(*project);
    if (record.linkType == LinkType::persona && channel->persona())
        record.otherPersonaId = channel->persona()->id();
    record.name = channel->channelName().value_or(QString());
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

QWidget *ChatHeaders::eventLine(const QSharedPointer<CalendarEvent> &event)
{
    return new ChatEventSummaryLine(event);
}
