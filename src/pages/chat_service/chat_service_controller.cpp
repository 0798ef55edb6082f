#include "pages/chat_service/chat_service_controller.h"

#include "utils/corvane/chat/chat_service_mode_info.h"
#include "widgets/view/provider.h"

#include <QCoreApplication>

namespace {

ChatServiceMode &chatSavedModeValue()
{
    static ChatServiceMode mode = ChatServiceMode::unread;
    return mode;
}

std::unique_ptr<ChatServiceController> &chatServiceControllerHolder()
{
    static std::unique_ptr<ChatServiceController> controller;
    return controller;
}

} // namespace

ChatServiceController::ChatServiceController(QObject *parent) : QObject(parent)
{
    m_info = &ChatServiceModes::info(ChatServiceMode::unknown);
    // Through the setter, so the controller listens to the unread mode from the start.
    setMode(ChatServiceMode::unread);
}

ChatServiceController::~ChatServiceController()
{
    disconnect(m_infoListener);
    if (m_info)
        m_info->removeListener(this);
}

ChatServiceController &ChatServiceController::instance()
{
    auto &holder = chatServiceControllerHolder();
    if (!holder) {
        holder = std::make_unique<ChatServiceController>();
        // It lives as long as the application, not the process: gone with the application
        // object, while the mode tables and infos it lets go of on the way out still stand
        // (at the process's exit they may be gone before it, and letting go crashed).
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QObject::destroyed, app,
                             [] { chatServiceControllerHolder().reset(); });
    }
    return *holder;
}

ChatServiceMode ChatServiceController::savedMode()
{
    return chatSavedModeValue();
}

void ChatServiceController::setSavedMode(ChatServiceMode mode)
{
    chatSavedModeValue() = mode;
}

void ChatServiceController::resetProcessState()
{
    chatSavedModeValue() = ChatServiceMode::unread;
    chatServiceControllerHolder().reset();
}

ChatServiceController *ChatServiceController::of(QWidget *view, bool listen)
{
    if (ChatServiceController *provided = Provider::of<ChatServiceController>(view, listen))
        return provided;
    return &instance();
}

void ChatServiceController::setMode(ChatServiceMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    disconnect(m_infoListener);
    if (m_info)
        m_info->removeListener(this);
    m_info = &ChatServiceModes::info(mode);
    // The first listener of an information makes it follow the chat change value.
    m_info->addListener(this);
    m_infoListener = connect(m_info.data(), &ChatServiceModeInfo::changed, this,
                             &ChatServiceController::changed);
    m_info->update();
    Q_EMIT changed();
}
