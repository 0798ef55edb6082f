#pragma once

#include "framework/lifeline.h"
#include "pages/chat/chat_error_page.h"
#include "pages/chat/chat_scaffold.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QPointer>
#include <QSharedPointer>

#include <optional>

class CalendarEvent;
class ChatErrorPage;
class ChatInputController;
class ChatPageController;
class ChatScaffold;

// The discussion of a calendar event ("/event/:id/chat"): the frame shows at once, in the
// event's colours under the event's line, with its busy spinner until the event's channel has
// been found ("chat.getChannel", shared with any other asker). Without an event id the page
// shows "Chat channel not provided!"; when the server knows no channel of the event, "Chat not
// found for event " and the event's summary. An answer that arrives after the page closed is
// dropped.
class EventChatPage : public WatchingWidget
{
    Q_OBJECT
protected:
    // `event()` below is the page's meeting; the widget's own event handler keeps its name.
    using WatchingWidget::event;

public:
    explicit EventChatPage(QString id, QWidget *parent = nullptr);
    ~EventChatPage() override;

    const QString &id() const { return m_id; }
    const QSharedPointer<CalendarEvent> &event() const { return m_event; }
    const std::optional<QString> &eventError() const { return m_eventError; }
    ChatPageController *controller() const { return m_controller; }
    ChatInputController *chatInputController() const { return m_input; }
    ChatScaffold *scaffold() const { return m_scaffold; }
    ChatErrorPage *errorPage() const { return m_errorPage; }

protected:
    void refresh() override;

private:
    QCoro::Task<> findChannel();

    QString m_id;
    ChatPageController *m_controller;
    ChatInputController *m_input;
    QSharedPointer<CalendarEvent> m_event;
    std::optional<QString> m_eventError;
    QPointer<ChatScaffold> m_scaffold;
    QPointer<ChatErrorPage> m_errorPage;
    QColor m_builtGround;

    std::optional<QString> m_builtProject;
    QString m_builtTheme;
    Lifeline m_lifeline;
};
