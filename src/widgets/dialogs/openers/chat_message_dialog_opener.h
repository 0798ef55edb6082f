#pragma once

#include <QSharedPointer>

#include <memory>

class ChatMessage;
class QWidget;

// Opens the dialog of a chat message (its priority, question and tags). The message bubble's
// "more" pill reaches it through this seam, so the bubble does not depend on the dialog; the
// dialog installs itself at start-up (`installDialogOpeners`), and tests install a recording
// one. Without one nothing opens.
//
//     if (auto opener = ChatMessageDialogOpener::instance())
//         opener->open(this, message);
class ChatMessageDialogOpener
{
public:
    virtual ~ChatMessageDialogOpener() = default;

    virtual void open(QWidget *context, QSharedPointer<ChatMessage> message) = 0;

    // The installed opener, null when none (see framework/seam.h).
    static std::shared_ptr<ChatMessageDialogOpener> instance();
    static void setInstance(std::shared_ptr<ChatMessageDialogOpener> opener);
};
