#pragma once

#include "widgets/controllers/chat_page_menu.h"

#include <QObject>
#include <QString>

#include <optional>

// The shared state of one chat page: the open pop-up menu and why the page cannot show its
// channel. The page that makes it owns it; the frame and the menus only read and set it, and
// rebuild when it notifies (`changed`).
class ChatPageController : public QObject
{
    Q_OBJECT
public:
    explicit ChatPageController(QObject *parent = nullptr);
    ~ChatPageController() override;

    ChatPageMenu menu() const { return m_menu; }
    // Each setter notifies only on a change.
    void setMenu(ChatPageMenu menu);

    const std::optional<QString> &error() const { return m_error; }
    void setError(std::optional<QString> error);

Q_SIGNALS:
    void changed();

private:
    ChatPageMenu m_menu = ChatPageMenu::none;
    std::optional<QString> m_error;
};
