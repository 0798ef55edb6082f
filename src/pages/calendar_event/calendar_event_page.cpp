/*
 * Turns an event id into the shared event and the screen that shows it, and starts a fetch if the
 * event still needs one.
 */
#include "pages/calendar_event/calendar_event_page.h"

#include "framework/detached.h"
#include "pages/calendar_event/calendar_event_screen.h"
#include "utils/corvane/calendar_event.h"

#include <QVBoxLayout>

// The members are initialised in the order the class declares them, so m_event is already set when
// the screen is built from it.
CalendarEventPage::CalendarEventPage(const QString &id, QWidget *parent)
    : QWidget(parent), m_event(CalendarEvent::shared(Json(id.toStdString()))),
      m_screen(new CalendarEventScreen(m_event))
{
    setObjectName(QStringLiteral("CalendarEventPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_screen);
    if (m_event->status() == ItemStatus::pre && !m_event->isNew()) {
        // The fetch belongs to the event; the screen follows it through the event's changes.
        detached(m_event->getFromSite(), QStringLiteral("Fetching event ") + id);
    }
}
