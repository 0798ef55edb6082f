/*
 * Works out when a new calendar event starts and makes that event on the client. The start joins
 * two sources: the date from the pager's position, the time of day from the clock's quarter-hour
 * mark. The event is made before the route is pushed, because the route carries its id.
 */
#include "pages/calendar/create_event.h"

#include "framework/navigator.h"
#include "framework/route.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/project_filter.h"
#include "utils/extensions/date_time_ex.h"
#include "widgets/view/page_controller.h"

#include <chrono>
#include <cmath>

namespace CalendarCreate {

QDateTime newStartTime(const PageController &pages, const QDateTime &now)
{
    const QDateTime mark = DateTimeEx::atFifteenMinutes(now);
    const std::optional<double> position = pages.position();
    if (!position)
        return mark;
    // Between two pages the position is fractional and is cut, not rounded: 20000.7 gives day
    // 20000.
    const QDateTime date = IntEx::fromIntDay(int(std::trunc(*position)));
    return DateTimeEx::newTimeOfDay(date, DateTimeEx::timeOfDay(mark));
}

QSharedPointer<CalendarEvent> createEvent(const PageController &pages, const QString &eventType,
                                          const QDateTime &now)
{
    CalendarEventCreateOptions options;
    options.duration = std::chrono::minutes(durationMinutes);
    options.project = ProjectFilter::instance().project();
    auto event = CalendarEvent::create(eventType, false, newStartTime(pages, now), options);
    // With no navigator the event is still made and returned; only its page stays closed.
    if (const std::shared_ptr<Navigator> navigator = Navigator::instance())
        navigator->push(EventPage(event->id()));
    return event;
}

} // namespace CalendarCreate
