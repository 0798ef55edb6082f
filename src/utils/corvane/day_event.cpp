/*
 * Splits the time of an event into spans cut at local midnights, orders them and decides which of
 * them a view shows. `createList` walks the dates one by one while `spanOn` clips the event to a
 * single date; both must give the same span for that date, including the all-day mark. Spans carry
 * only the event's identifier, so `shouldShow` asks the shared event for its state at each call.
 */
#include "utils/corvane/day_event.h"

#include "utils/corvane/calendar_event.h"
#include "utils/corvane/day.h"
#include "utils/corvane/project_filter.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"

#include <algorithm>

QSharedPointer<CalendarEvent> DayEvent::event() const
{
    return CalendarEvent::shared(Json(toStd(eventId)));
}

std::chrono::milliseconds DayEvent::duration() const
{
    return endTime - startTime;
}

bool DayEvent::shouldShow(const std::optional<QDateTime> &time, CalendarFilterType filter) const
{
    const auto ev = event();
    if (!Day::shownEvents().contains(ev->eventType()) || !ev->isReady())
        return false;
    // While a project is picked, only its events (an event without project is not its event).
    const ProjectFilter &projects = ProjectFilter::instance();
    if (projects.project() && !projects.contains(ev->project()))
        return false;
    switch (filter) {
    case CalendarFilterType::custom: {
        // Read at each call: the display options change these while the day views stay.
        Settings &settings = Settings::instance();
        if (settings.hideOthers() && !ev->isInvolved())
            return false;
        if (ev->isEvent() && settings.hideDeclined() && ev->myState() == ActorState::declined)
            return false;
        break;
    }
    // `next` keeps only real events that involve the user and were not declined, whatever the
    // display options say.
    case CalendarFilterType::next:
        if (!ev->isEvent() || !ev->isInvolved() || ev->myState() == ActorState::declined)
            return false;
        break;
    case CalendarFilterType::all:
        break;
    }
    // The end is exclusive: a span until 10:00 is already over at 10:00.
    if (time && *time >= endTime)
        return false;
    return startTime <= endTime;
}

QList<DayEvent> DayEvent::createList(const QString &eventId, const QDateTime &start,
                                     const QDateTime &end, bool allDay)
{
    QList<DayEvent> spans;
    QDateTime current = start;
    while (current < end) {
        const QDateTime nextMidnight = DateTimeEx::nextDay(current);
        const QDateTime spanEnd = nextMidnight < end ? nextMidnight : end;
        // Monday 22:00 to Wednesday 10:00 gives Monday 22:00 to midnight, all of Tuesday marked
        // all-day, and Wednesday 0:00 to 10:00.
        const bool wholeDate = current == Day::dateOf(current) && spanEnd == nextMidnight;
        spans.append(DayEvent{eventId, current, spanEnd, allDay || wholeDate});
        current = nextMidnight;
    }
    return spans;
}

std::optional<DayEvent> DayEvent::spanOn(const QString &eventId, const QDateTime &start,
                                         const QDateTime &end, bool allDay, const QDateTime &date)
{
    const QDateTime midnight = Day::dateOf(date);
    const QDateTime nextMidnight = DateTimeEx::nextDay(midnight);
    const QDateTime spanStart = start > midnight ? start : midnight;
    const QDateTime spanEnd = end < nextMidnight ? end : nextMidnight;
    // An event that ends at this date's midnight leaves start and end equal here and so has no
    // span, as in `createList`.
    if (spanStart >= spanEnd)
        return std::nullopt;
    const bool wholeDate = spanStart == midnight && spanEnd == nextMidnight;
    return DayEvent{eventId, spanStart, spanEnd, allDay || wholeDate};
}

qint64 DayEvent::dateCount(const QDateTime &start, const QDateTime &end)
{
    if (!(start < end))
        return 0;
    // Monday 22:00 to Wednesday 10:00 is 2 days apart and touches 3 dates; an end at Wednesday
    // 0:00 leaves 2.
    const qint64 days = start.date().daysTo(end.date());
    // An end at a midnight touches nothing of its date.
    return end == Day::dateOf(end) ? days : days + 1;
}

QList<DayEvent> &DayEvent::sort(QList<DayEvent> &spans)
{
    std::stable_sort(spans.begin(), spans.end(), [](const DayEvent &a, const DayEvent &b) {
        if (a.startTime != b.startTime)
            return a.startTime < b.startTime;
        return a.endTime < b.endTime;
    });
    return spans;
}
