#include "pages/chat/chat_message_row.h"

#include "framework/detached.h"
#include "utils/corvane/chat/chat_message.h"
#include "widgets/general/chat/chat_message_display.h"
#include "widgets/general/scroll/swipe_row.h"

#include <QVBoxLayout>

namespace {

QWidget *chatRowBubble(const QSharedPointer<ChatMessage> &message, bool joinsAbove, bool joinsBelow,
                       bool showAsRead)
{
    return new ChatMessageDisplay(message, joinsAbove, joinsBelow, showAsRead);
}

} // namespace

ChatMessageRow::ChatMessageRow(QSharedPointer<ChatMessage> message, Options options,
                               QWidget *parent)
    : WatchingWidget(parent), m_message(std::move(message)), m_options(options)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    watcher().watch(m_message.data());
    build();
}

void ChatMessageRow::setJoins(bool above, bool below)
{
    if (above == m_joinsAbove && below == m_joinsBelow)
        return;
    m_joinsAbove = above;
    m_joinsBelow = below;
    build();
}

bool ChatMessageRow::isGone() const
{
    return m_swipe && m_swipe->state() == SwipeRow::State::gone;
}

void ChatMessageRow::refresh()
{
    // A change of the read flag changes what the row is (swipeable or not); the bubble
    // follows every other change of the message by itself.
    if (m_message && m_message->read() != m_builtRead)
        build();
}

void ChatMessageRow::build()
{
    if (!m_message)
        return;
    delete m_content;
    m_swipe = nullptr;
    m_builtRead = m_message->read();
    QWidget *front = chatRowBubble(m_message, m_joinsAbove, m_joinsBelow, false);
    m_bubble = front;
    if (m_builtRead) {
        m_content = front;
    } else {
        QWidget *back = m_options.shrinkAway
                            ? nullptr
                            : chatRowBubble(m_message, m_joinsAbove, m_joinsBelow, true);
        const QSharedPointer<ChatMessage> message = m_message;
        m_swipe = new SwipeRow(
            front, back,
            [message] {
                detached(message->setRead(true), QStringLiteral("Marking a message read"));
            },
            m_options.shrinkAway);
        m_swipe->setObjectName(QString::number(message->msgId()));
        connect(m_swipe, &SwipeRow::shrunk, this, [this] { updateGeometry(); });
        m_content = m_swipe;
    }
    m_content->setParent(this);
    layout()->addWidget(m_content);
    m_content->show();
    updateGeometry();
}

QSize ChatMessageRow::sizeHint() const
{
    return m_content ? m_content->sizeHint() : QSize();
}

int ChatMessageRow::heightForWidth(int width) const
{
    if (!m_content)
        return 0;
    return m_content->hasHeightForWidth() ? m_content->heightForWidth(width)
                                          : m_content->sizeHint().height();
}
