#include "pages/chat/chat_message_row.h"

#include "framework/detached.h"
#include "utils/corvane/chat/chat_message.h"
#include "widgets/general/chat/chat_message_display.h"
#include "widgets/general/scroll/swipe_row.h"

#include <QVBoxLayout>

ChatMessageRow::ChatMessageRow(QSharedPointer<ChatMessage> message, Options options,
                               QWidget *parent)
    : WatchingWidget(parent), m_message(std::move(message)), m_options(options),
      m_joinsAbove(options.joinsAbove), m_joinsBelow(options.joinsBelow)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!m_message)
        return;
    // Made inside the row, so the bubble reads the theme and text scale it will show in from
    // the start and lays its text out once.
    m_bubble = new ChatMessageDisplay(m_message, m_joinsAbove, m_joinsBelow, false, this);
    const QSharedPointer<ChatMessage> held = m_message;
    m_swipe = new SwipeRow(
        m_bubble, nullptr,
        [held] { detached(held->setRead(true), QStringLiteral("Marking a message read")); },
        m_options.shrinkAway, this);
    if (!m_options.shrinkAway) {
        // The bubble drawn as read that lies behind is made when a swipe first moves the
        // front: most rows are never swiped. The swipe row is the row's own, so it never
        // asks after the row has gone.
        m_swipe->setBackMaker([this](QWidget *row) {
            return new ChatMessageDisplay(m_message, m_joinsAbove, m_joinsBelow, true, row);
        });
    }
    m_swipe->setObjectName(QString::number(m_message->msgId()));
    connect(m_swipe, &SwipeRow::shrunk, this, [this] { updateGeometry(); });
    layout->addWidget(m_swipe);
    m_shownRead = m_message->read();
    m_swipe->setSwipeable(!m_shownRead);
    watcher().watch(m_message.data());
}

void ChatMessageRow::setJoins(bool above, bool below)
{
    if (above == m_joinsAbove && below == m_joinsBelow)
        return;
    m_joinsAbove = above;
    m_joinsBelow = below;
    if (!m_bubble)
        return;
    m_bubble->setJoins(above, below);
    if (auto *back = qobject_cast<ChatMessageDisplay *>(m_swipe->back()))
        back->setJoins(above, below);
}

SwipeRow *ChatMessageRow::swipeRow() const
{
    if (!m_swipe)
        return nullptr;
    return m_swipe->isSwipeable() || m_swipe->state() != SwipeRow::State::idle ? m_swipe.data()
                                                                               : nullptr;
}

QWidget *ChatMessageRow::bubble() const
{
    return m_bubble;
}

bool ChatMessageRow::isGone() const
{
    return m_swipe && m_swipe->state() == SwipeRow::State::gone;
}

void ChatMessageRow::refresh()
{
    // A change of the read flag changes whether the row can be swiped; the bubble follows
    // every change of the message by itself. Both stay the same views throughout, so the
    // keyboard stays on the button it is on, the colours ease to the new state and Tab keeps
    // their place.
    if (!m_message || !m_swipe || m_message->read() == m_shownRead)
        return;
    m_shownRead = m_message->read();
    m_swipe->setSwipeable(!m_shownRead);
    const SwipeRow::State state = m_swipe->state();
    if (state == SwipeRow::State::idle)
        return;
    // Swiped away (or under way) where the row shrinks away once read: it goes on.
    if (m_shownRead && m_options.shrinkAway && state != SwipeRow::State::dragging &&
        state != SwipeRow::State::settling)
        return;
    // Swiped read where the row stays, or refused: the bubble comes back in place, in the
    // colours its twin behind it showed.
    m_bubble->showReadStateNow();
    m_swipe->reset();
}

QSize ChatMessageRow::sizeHint() const
{
    return m_swipe ? m_swipe->sizeHint() : QSize();
}

int ChatMessageRow::heightForWidth(int width) const
{
    if (!m_swipe)
        return 0;
    return m_swipe->hasHeightForWidth() ? m_swipe->heightForWidth(width)
                                        : m_swipe->sizeHint().height();
}
