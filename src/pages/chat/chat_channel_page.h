#pragma once

#include "pages/chat/chat_error_page.h"
#include "pages/chat/chat_scaffold.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>

class ChatErrorPage;
class ChatInputController;
class ChatPageController;
class ChatScaffold;

// The page of a chat channel the client holds ("/chat/:type/:id/:uid"), found by its uid: the
// channel's header over its messages (the last 30 are loaded as the page opens) and the input
// line. A uid that is not a whole number or names no channel held shows "Chat channel not
// found". The page owns its controller and its input's document controller and disposes both
// when it closes (which cancels uploads still running).
class ChatChannelPage : public WatchingWidget
{
    Q_OBJECT
public:
    // `id` is the link id of the route; the page finds the channel by `uid` alone.
    ChatChannelPage(QString id, QString uid, QWidget *parent = nullptr);
    ~ChatChannelPage() override;

    const QString &id() const { return m_id; }
    const QString &uid() const { return m_uid; }
    ChatPageController *controller() const { return m_controller; }
    ChatInputController *chatInputController() const { return m_input; }
    // The frame, or null while the page shows its error.
    ChatScaffold *scaffold() const { return m_scaffold; }
    ChatErrorPage *errorPage() const { return m_errorPage; }

protected:
    void refresh() override;

private:
    QString m_id;
    QString m_uid;
    ChatPageController *m_controller;
    ChatInputController *m_input;
    QPointer<ChatScaffold> m_scaffold;
    QPointer<ChatErrorPage> m_errorPage;
};
