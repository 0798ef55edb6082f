#include "widgets/controllers/chat_page_controller.h"

#include "framework/detached.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_drafts.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/corvane.h"
#include "widgets/controllers/chat_input_controller.h"

#include <QTextEdit>

namespace {

// A message of the signed-in user; none while nobody is signed in (the page then has nothing
// to post, and says so through its error instead).
QSharedPointer<ChatMessage> chatPageNewMessage()
{
    try {
        return ChatMessage::create(QString());
    } catch (const std::logic_error &) {
        return {};
    }
}

// The session in force; none without a client.
std::optional<quint64> chatPageSession()
{
    const Corvane *client = Corvane::existing();
    return client ? std::optional(client->sessionGeneration()) : std::nullopt;
}

// One post of the page, which goes on when the page has closed: refused, what was written goes
// back into the discussion's field (or its draft, when no page shows it).
QCoro::Task<> chatPagePost(QSharedPointer<ChatChannel> channel, QSharedPointer<ChatMessage> message,
                           QString typed, LinkId discussion, std::optional<quint64> session)
{
    const bool stored = co_await channel->post(message);
    // An ended session's post has no error, and its draft is not kept.
    if (!stored && message->failed() && session)
        ChatDrafts::shared().putBack(discussion, typed, *session);
}

} // namespace

ChatPageController::ChatPageController(QObject *parent)
    : QObject(parent), m_newMessage(chatPageNewMessage())
{}

ChatPageController::~ChatPageController()
{
    dispose();
}

void ChatPageController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

void ChatPageController::setNewMessage()
{
    m_newMessage = chatPageNewMessage();
    notify();
}

void ChatPageController::setMenu(ChatPageMenu menu)
{
    if (menu == m_menu)
        return;
    m_menu = menu;
    notify();
}

void ChatPageController::setError(std::optional<QString> error)
{
    if (error == m_error)
        return;
    m_error = std::move(error);
    notify();
}

void ChatPageController::setChannel(QSharedPointer<ChatChannel> channel)
{
    if (channel == m_channel || m_disposed)
        return;
    if (m_channel) {
        disconnect(m_channelConnection);
        m_channel->removeListener(this);
    }
    m_channel = std::move(channel);
    if (m_channel) {
        m_channel->addListener(this);
        m_channelConnection =
            connect(m_channel.data(), &ChatChannel::changed, this, &ChatPageController::notify);
        // What was sent while the channel was on its way goes now, in its order.
        for (Waiting &waiting : std::exchange(m_waiting, {}))
            startPost(std::move(waiting.message), std::move(waiting.typed));
    }
    notify();
}

void ChatPageController::keepDraftOf(const LinkId &discussion, ChatInputController *input)
{
    if (m_disposed || !input)
        return;
    if (m_discussion)
        ChatDrafts::shared().detach(*m_discussion, this);
    disconnect(m_draftConnection);
    m_discussion = discussion;
    m_session = chatPageSession();
    m_draftInput = input;
    if (!m_session)
        return;
    input->setDraft(ChatDrafts::shared().text(discussion));
    const quint64 session = *m_session;
    // Kept as it is written: the page may go at any moment (Esc leaves at once).
    m_draftConnection = connect(input, &ChatInputController::changed, this, [this, session] {
        if (m_draftInput && m_discussion)
            ChatDrafts::shared().keep(*m_discussion, m_draftInput->draftText(), session);
    });
    const QPointer<ChatInputController> held = input;
    ChatDrafts::shared().attach(discussion, this, [held](const QString &text) {
        if (held)
            held->putBack(text);
    });
}

void ChatPageController::post(QSharedPointer<ChatMessage> message, QString typed)
{
    if (!message || m_disposed)
        return;
    if (!m_channel) {
        m_waiting.append({std::move(message), std::move(typed)});
        return;
    }
    startPost(std::move(message), std::move(typed));
}

void ChatPageController::startPost(QSharedPointer<ChatMessage> message, QString typed)
{
    const LinkId discussion = m_discussion.value_or(m_channel->linkId());
    const std::optional<quint64> session = m_session ? m_session : chatPageSession();
    detached(chatPagePost(m_channel, std::move(message), std::move(typed), discussion, session),
             QStringLiteral("Posting a chat message"));
}

void ChatPageController::setChatInputController(ChatInputController *controller)
{
    if (controller == m_chatInputController)
        return;
    m_chatInputController = controller;
    notify();
}

void ChatPageController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_channel) {
        disconnect(m_channelConnection);
        m_channel->removeListener(this);
    }
    disconnect(m_draftConnection);
    if (m_discussion) {
        ChatDrafts::shared().detach(*m_discussion, this);
        // Sent while the channel never came: what was written stays the discussion's draft,
        // in its order (each goes before what is there).
        for (auto waiting = m_waiting.crbegin(); m_session && waiting != m_waiting.crend();
             ++waiting)
            ChatDrafts::shared().putBack(*m_discussion, waiting->typed, *m_session);
    }
    m_waiting.clear();
}
