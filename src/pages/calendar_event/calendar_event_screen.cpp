/*
 * Keeps one child page that suits the event's present state and swaps it when that state calls for
 * another kind. The constructor provides and watches the event but builds no page. That is left to
 * refresh, which asks kindOf for the kind, retires the old page and adds the new one to the
 * layout.
 */
#include "pages/calendar_event/calendar_event_screen.h"

#include "pages/calendar_event/event_general_page.h"
#include "pages/calendar_event/event_loading_page.h"
#include "pages/calendar_event/meeting_page.h"
#include "pages/calendar_event/memo_page.h"
#include "utils/corvane/calendar_event.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <QVBoxLayout>

const EnumTable<CalendarEventScreen::Kind> &enumTableOf(CalendarEventScreen::Kind)
{
    using Kind = CalendarEventScreen::Kind;
    static const EnumTable<Kind> table("CalendarEventScreen.Kind", {
                                                                       {Kind::loading, "loading"},
                                                                       {Kind::memo, "memo"},
                                                                       {Kind::meeting, "meeting"},
                                                                       {Kind::general, "general"},
                                                                   });
    return table;
}

CalendarEventScreen::CalendarEventScreen(QSharedPointer<CalendarEvent> event, QWidget *parent)
    : WatchingWidget(parent), m_event(std::move(event))
{
    setObjectName(QStringLiteral("CalendarEventScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Provided before refresh builds a page, so the event is in place for the views created below
    // this widget.
    Provider::provide(this, m_event.data());
    watcher().watch(m_event.data());
}

CalendarEventScreen::Kind CalendarEventScreen::kindOf(const CalendarEvent &event)
{
    // Tested before the type, so an event being fetched shows the loading page even if it is
    // already known to be a memo or a meeting.
    if (event.fetching())
        return Kind::loading;
    if (event.isMemo())
        return Kind::memo;
    if (event.eventType() == QLatin1String("meeting"))
        return Kind::meeting;
    return Kind::general;
}

void CalendarEventScreen::refresh()
{
    const Kind kind = kindOf(*m_event);
    // The kind alone is not enough: m_kind starts as loading, so a first run for an event being
    // fetched would match it and build nothing. The null m_shown forces that first page, and also
    // a new one if the page shown has been destroyed.
    if (m_shown && kind == m_kind)
        return;
    m_kind = kind;
    // Taken before m_shown is overwritten below; false on the first run, when the focus is left
    // alone.
    const bool replacing = m_shown;
    RetiredViews::retire(m_shown.data());
    switch (kind) {
    case Kind::loading:
        m_shown = new EventLoadingPage;
        break;
    case Kind::memo:
        m_shown = new MemoPage(m_event);
        break;
    case Kind::meeting:
        m_shown = new MeetingPage(m_event);
        break;
    case Kind::general:
        m_shown = new EventGeneralPage;
        break;
    }
    layout()->addWidget(m_shown);
    // The page the event turned out to be opens as if entered now ("Loading Event" had only
    // Back): the keyboard goes to where its person types first, unless a person moved it.
    if (replacing)
        PageFocus::enter(this);
}
