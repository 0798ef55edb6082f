#include "widgets/controllers/chat_page_controller.h"

ChatPageController::ChatPageController(QObject *parent) : QObject(parent) {}

ChatPageController::~ChatPageController() = default;

void ChatPageController::setMenu(ChatPageMenu menu)
{
    if (menu == m_menu)
        return;
    m_menu = menu;
    Q_EMIT changed();
}

void ChatPageController::setError(std::optional<QString> error)
{
    if (error == m_error)
        return;
    m_error = std::move(error);
    Q_EMIT changed();
}
