#pragma once

#include "utils/corvane/chat/chat_service_mode.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include "utils/corvane/chat/chat_service_mode_info.h"
class QWidget;

// The state of the chat overview: the mode it lists and that mode's information, which the
// controller listens to (so the information follows the chat change value) and whose
// notifications it passes on (`changed`). One controller serves the process (`instance`),
// together with the mode last picked in the quick-view menu (`savedMode`), which the overview
// restores when it opens; both are lost when the process ends.
class ChatServiceController : public QObject
{
    Q_OBJECT
public:
    explicit ChatServiceController(QObject *parent = nullptr);
    ~ChatServiceController() override;

    // The process's controller, made on first use (its mode then `unread`).
    static ChatServiceController &instance();
    // The mode last picked; `unread` until one is picked.
    static ChatServiceMode savedMode();
    static void setSavedMode(ChatServiceMode mode);
    // Back to the start: the controller's mode `unread` and no mode picked (tests).
    static void resetProcessState();

    // The controller provided to the views below the overview (else the process's); with
    // `listen` the view is refreshed whenever it notifies.
    static ChatServiceController *of(QWidget *view, bool listen = true);

    ChatServiceMode mode() const { return m_mode; }
    ChatServiceModeInfo &info() const { return *m_info; }
    // Moves to another mode: listens to its information instead, asks it to update and
    // notifies. Nothing for the same mode.
    void setMode(ChatServiceMode mode);

Q_SIGNALS:
    void changed();

private:
    ChatServiceMode m_mode = ChatServiceMode::unknown;
    QPointer<ChatServiceModeInfo> m_info;
    QMetaObject::Connection m_infoListener;
};
