#include "pages/chat/chat_message_row.h"

#include "framework/detached.h"
#include "utils/corvane/chat/chat_message.h"
#include "widgets/general/chat/chat_message_display.h"
#include "widgets/general/scroll/swipe_row.h"
#include "widgets/view/retired_views.h"

#include <QVBoxLayout>

namespace {

// Made inside the row, so the bubble reads the theme and text scale it will show in from the
// start and lays its text out once.
QWidget *chatRowBubble(const QSharedPointer<ChatMessage> &message, bool joinsAbove, bool joinsBelow,
                       bool showAsRead, QWidget *row)
{
    return new ChatMessageDisplay(message, joinsAbove, joinsBelow, showAsRead, row);
}

} // namespace

ChatMessageRow::ChatMessageRow(QSharedPointer<ChatMessage> message, Options options,
                               QWidget *parent)
    : WatchingWidget(parent), m_message(std::move(message)), m_options(options),
      m_joinsAbove(options.joinsAbove), m_joinsBelow(options.joinsBelow)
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
    // Built anew when the message is read, which a swipe of this row may have just done.
    RetiredViews::retire(m_content);
    m_content = nullptr;
    m_swipe = nullptr;
    m_builtRead = m_message->read();
    QWidget *front = chatRowBubble(m_message, m_joinsAbove, m_joinsBelow, false, this);
    m_bubble = front;
    if (m_builtRead) {
        m_content = front;
    } else {
        const QSharedPointer<ChatMessage> message = m_message;
        m_swipe = new SwipeRow(
            front, nullptr,
            [message] {
                detached(message->setRead(true), QStringLiteral("Marking a message read"));
            },
            m_options.shrinkAway, this);
        if (!m_options.shrinkAway) {
            // The bubble drawn as read that lies behind is made when a swipe first moves the
            // front: most rows are never swiped.
            const bool above = m_joinsAbove;
            const bool below = m_joinsBelow;
            m_swipe->setBackMaker([message, above, below](QWidget *row) {
                return chatRowBubble(message, above, below, true, row);
            });
        }
        m_swipe->setObjectName(QString::number(message->msgId()));
        connect(m_swipe, &SwipeRow::shrunk, this, [this] { updateGeometry(); });
        m_content = m_swipe;
    }
    m_content->setParent(this);
    layout()->addWidget(m_content);
    // A row that shows shows its new content now. A hidden one (just made, or built ahead by
    // its list) shows it with itself, once it has its width: shown now, the bubble would lay
    // itself out at a made-up width first.
    if (isVisible())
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
