#pragma once

#include "widgets/general/chat/chat_bubble_painter.h"

#include <QList>

class ChatMessage;

// The marks a chat bubble's header shows for its message, in order: the question (the
// reader's own, or who set it), the hold, the tags (public, private, or both) and the source
// the message came from. Each is a picture and what it says, for the tooltip and assistive
// technology.
class ChatBubbleMarks
{
public:
    static QList<ChatBubblePainter::Mark> of(const ChatMessage &message);
};
