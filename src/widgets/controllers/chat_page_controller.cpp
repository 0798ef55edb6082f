#include "widgets/controllers/chat_page_controller.h"

#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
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
    }
    notify();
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
}
