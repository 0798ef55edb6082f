#pragma once

#include "utils/corvane/link_id.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/controllers/chat_page_menu.h"

#include <QTextEdit>

#include <QList>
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
//
// The message being written belongs to its discussion for the session (`keepDraftOf`): the
// input starts with what was left written there, and keeps it while the page is away. A
// message sent before the channel has arrived waits for it; one the service refuses goes back
// into the discussion's field, to be sent again.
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

    // The discussion the page writes in (known before its channel arrives: an event's), whose
    // draft `input` starts with and keeps from now on (`ChatDrafts`).
    void keepDraftOf(const LinkId &discussion, ChatInputController *input);
    const std::optional<LinkId> &discussion() const { return m_discussion; }

    // The send: posts `message` in the channel, or once it has arrived. `typed` is what was
    // written, which goes back into the discussion's field when the service refuses it.
    void post(QSharedPointer<ChatMessage> message, QString typed);
    // Messages sent before the channel arrived, in their order.
    qsizetype waitingPosts() const { return m_waiting.size(); }

    // Leaves the channel; the controller notifies no more.
    void dispose();
    bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    void changed();

private:
    void notify();
    void startPost(QSharedPointer<ChatMessage> message, QString typed);

    struct Waiting
    {
        QSharedPointer<ChatMessage> message;
        QString typed;
    };

    QSharedPointer<ChatMessage> m_newMessage;
    ChatPageMenu m_menu = ChatPageMenu::none;
    std::optional<QString> m_error;
    QSharedPointer<ChatChannel> m_channel;
    QMetaObject::Connection m_channelConnection;
    QPointer<ChatInputController> m_chatInputController;
    std::optional<LinkId> m_discussion;
    // The session the page was opened in, whose drafts it writes.
    std::optional<quint64> m_session;
    QPointer<ChatInputController> m_draftInput;
    QMetaObject::Connection m_draftConnection;
    QList<Waiting> m_waiting;
    bool m_disposed = false;
};
