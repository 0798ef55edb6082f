#include "pages/chat/chat_headers.h"

#include "utils/corvane/calendar_event.h"
#include "utils/corvane/chat/chat_channel.h"
#include "widgets/general/styled_text.h"

namespace {

// Until the channel header comes: the channel's name.
class ChatPlainChannelHeader : public StyledText
{
public:
    ChatPlainChannelHeader(QSharedPointer<ChatChannel> channel, bool linked)
        : StyledText(QString(), TextStyle{}.withWeight(700)), m_channel(std::move(channel))
    {
        setObjectName(QStringLiteral("channelHeader"));
        setRole(TextRole::titleMedium);
        setContentsMargins(12, 0, 12, 0);
        connect(m_channel.data(), &ChatChannel::changed, this, [this] { fill(); });
        fill();
        m_linked = linked;
    }
    bool m_linked = false;

private:
    void fill() { setText(m_channel->channelName().value_or(QStringLiteral("Chat"))); }

    QSharedPointer<ChatChannel> m_channel;
};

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
    return new ChatPlainChannelHeader(channel, linked);
}

QWidget *ChatHeaders::eventLine(const QSharedPointer<CalendarEvent> &event)
{
    return new ChatEventSummaryLine(event);
}
