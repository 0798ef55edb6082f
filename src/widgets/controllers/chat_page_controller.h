#pragma once

#include "widgets/controllers/chat_input_controller.h"
#include "widgets/controllers/chat_page_menu.h"

#include <QTextEdit>

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include <optional>

class ChatChannel;
class ChatInputController;
class ChatMessage;

// The shared state of one chat page: the channel shown, the open pop-up menu, the message
// being written, why the page cannot show its channel, and the input line's document
// controller. The page that makes it owns it (and disposes it when it closes); the frame and
// the menus only read and set it, and rebuild when it notifies (`changed`), which it also does
// whenever the channel shown changes (new messages, the more-messages marker).
//
// While it shows a channel it is one of the channel's listeners, so the chat service keeps
// that channel up to date.
class ChatPageController : public QObject
{
    Q_OBJECT
public:
    explicit ChatPageController(QObject *parent = nullptr);
    ~ChatPageController() override;

    // The message the next send posts: a local message with empty text (none while nobody is
    // signed in).
    const QSharedPointer<ChatMessage> &newMessage() const { return m_newMessage; }
    // Replaces it by a new empty one and notifies.
    void setNewMessage();

    // Each setter notifies only on a change.
    ChatPageMenu menu() const { return m_menu; }
    void setMenu(ChatPageMenu menu);

    const std::optional<QString> &error() const { return m_error; }
    void setError(std::optional<QString> error);

    const QSharedPointer<ChatChannel> &channel() const { return m_channel; }
    void setChannel(QSharedPointer<ChatChannel> channel);

    ChatInputController *chatInputController() const { return m_chatInputController; }
    void setChatInputController(ChatInputController *controller);

    // Leaves the channel; the controller notifies no more.
    void dispose();
    bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    void changed();

private:
    void notify();

    QSharedPointer<ChatMessage> m_newMessage;
    ChatPageMenu m_menu = ChatPageMenu::none;
    std::optional<QString> m_error;
    QSharedPointer<ChatChannel> m_channel;
    QMetaObject::Connection m_channelConnection;
    QPointer<ChatInputController> m_chatInputController;
    bool m_disposed = false;
};
