#pragma once

#include "widgets/general/scroll/swipe_row.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>
#include <QSharedPointer>

class ChatMessage;
class ChatMessageDisplay;
class SwipeRow;

// One message in a chat list: its bubble, joined to the bubbles of the same author above and
// below. An unread message's row can be swiped sideways to mark it read: on the chat pages the
// same bubble drawn as read lies behind it and the row stays; in the overview's unread list
// nothing lies behind and the row shrinks away. A read message's row cannot be swiped. The row
// follows its message (read flag, text, saving, a failed post) and its neighbours (the joins)
// with the one bubble it made, never one made anew: the keyboard stays on the bubble's button
// it acted with, and the bubble keeps its place in the Tab order.
class ChatMessageRow : public WatchingWidget
{
    Q_OBJECT
public:
    struct Options
    {
        // Nothing behind the swiped row; it shrinks away once swiped.
        bool shrinkAway = false;
        // The joins the row starts with (`setJoins`).
        bool joinsAbove = false;
        bool joinsBelow = false;
    };

    ChatMessageRow(QSharedPointer<ChatMessage> message, Options options, QWidget *parent = nullptr);

    const QSharedPointer<ChatMessage> &message() const { return m_message; }
    bool joinsAbove() const { return m_joinsAbove; }
    bool joinsBelow() const { return m_joinsBelow; }
    void setJoins(bool above, bool below);

    // The swipeable row while the message is unread, or while a swipe of it goes on (it
    // shrinks away); null otherwise.
    SwipeRow *swipeRow() const;
    // The bubble in front.
    QWidget *bubble() const;
    // The row was swiped away and shrank to nothing (the overview's unread list).
    bool isGone() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void refresh() override;

private:
    QSharedPointer<ChatMessage> m_message;
    Options m_options;
    bool m_joinsAbove = false;
    bool m_joinsBelow = false;
    // The read flag the row was last made swipeable or not for.
    bool m_shownRead = false;
    QPointer<SwipeRow> m_swipe;
    QPointer<ChatMessageDisplay> m_bubble;
};
