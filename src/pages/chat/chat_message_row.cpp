#include "pages/chat/chat_message_row.h"

#include "framework/detached.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/persona.h"
#include "utils/extensions/html_text.h"
#include "widgets/general/styled_text.h"
#include "widgets/general/swipe_row.h"

#include <QVBoxLayout>

namespace {

// Until the message bubble comes: the author and the text, the failure of a post under it.
class ChatRowPlainBubble : public StyledText
{
public:
    ChatRowPlainBubble(QSharedPointer<ChatMessage> message, bool showAsRead)
        : m_message(std::move(message)), m_showAsRead(showAsRead)
    {
        setWordWrap(true);
        setContentsMargins(12, 6, 12, 6);
        setAutoFillBackground(true);
        connect(m_message.data(), &ChatMessage::changed, this, [this] { fill(); });
        fill();
    }

private:
    void fill()
    {
        QString text;
        if (m_message->persona())
            text = m_message->persona()->name() + QStringLiteral(": ");
        text += HtmlText::textContent(m_message->text());
        if (m_message->error())
            text += QStringLiteral("\n") + *m_message->error();
        setText(text);
        setTextStyle(TextStyle{}.withWeight(m_message->read() || m_showAsRead ? 400 : 700));
    }

    QSharedPointer<ChatMessage> m_message;
    bool m_showAsRead;
};

QWidget *chatRowBubble(const QSharedPointer<ChatMessage> &message, bool, bool, bool showAsRead)
{
    return new ChatRowPlainBubble(message, showAsRead);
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
