#include "pages/chat/event_chat_page.h"

#include "widgets/calendar/cards/calendar_event_chat_line.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "pages/chat/chat_error_page.h"
#include "pages/chat/chat_headers.h"
#include "pages/chat/chat_scaffold.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/project.h"
#include "widgets/calendar_theme.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/controllers/chat_page_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/view/retired_views.h"

#include <QTextEdit>

#include <QVBoxLayout>

EventChatPage::EventChatPage(QString id, QWidget *parent)
    : WatchingWidget(parent), m_id(std::move(id)), m_controller(new ChatPageController(this)),
      m_input(new ChatInputController(nullptr, this))
{
    setObjectName(QStringLiteral("EventChatPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    watcher().watch(m_controller);
    if (m_id.trimmed().isEmpty() || m_id == QLatin1String("null")) {
        m_controller->setError(QStringLiteral("Chat channel not provided!"));
        return;
    }
    m_event = CalendarEvent::shared(Json(m_id.toStdString()));
    watcher().watch(m_event.data());
    // The discussion is the event's: what is written goes with it from the first key on, before
    // its channel is found.
    if (const LinkId discussion = m_event->linkId(); discussion.id != 0)
        m_controller->keepDraftOf(discussion, m_input);
    detached(findChannel(), QStringLiteral("Finding an event's chat"));
}

EventChatPage::~EventChatPage()
{
    m_lifeline.end();
    // The frames go first, a retired one too: they borrow both controllers.
    qDeleteAll(findChildren<ChatScaffold *>(Qt::FindDirectChildrenOnly));
    m_input->dispose();
    m_controller->dispose();
}

QCoro::Task<> EventChatPage::findChannel()
{
    const auto alive = m_lifeline.guard();
    const QSharedPointer<CalendarEvent> event = m_event;
    QSharedPointer<ChatChannel> channel;
    try {
        channel = co_await ChatChannel::getChannel(event->linkId());
    } catch (...) {
        // A failed search ends like one that found nothing: the page says so.
        Log::error(std::current_exception());
    }
    if (!alive)
        co_return;
    m_controller->setChannel(channel);
    if (!channel)
        m_eventError = QStringLiteral("Chat not found for event ") + event->summary();
    watcher().markDirty();
}

void EventChatPage::refresh()
{
    std::optional<QString> error = m_eventError ? m_eventError : m_controller->error();
    if (error) {
        if (m_errorPage)
            return;
        RetiredViews::retire(m_scaffold.data());
        m_scaffold = nullptr;
        m_errorPage = new ChatErrorPage(*error, this);
        layout()->addWidget(m_errorPage);
        return;
    }
    const QColor ground =
        CorvaneTheme::calendarThemeOf(CorvaneTheme::of(this)).eventTheme(*m_event).chatPageColor();
    const std::optional<QString> project = m_event->projectId();
    const QString theme = m_event->themeName();
    if (m_scaffold && m_builtGround == ground && m_builtProject == project && m_builtTheme == theme)
        return;
    // The frame's colours and project are the event's, its colours those of the theme in
    // force: it is made again when they change (the event loads, the mode switches). The
    // channel, the written text and the uploads stay in the controllers.
    RetiredViews::retire(m_scaffold.data());
    m_builtGround = ground;
    m_builtProject = project;
    m_builtTheme = theme;
    ChatScaffold::Options options;
    if (project)
        options.project = Project::shared(Json(project->toStdString()));
    options.color = ground;

    options.header = new CalendarEventChatLine(m_event, m_controller);
    m_scaffold = new ChatScaffold(m_controller, m_input, options, this);
    layout()->addWidget(m_scaffold);
}
