/*
 * Keeps a counted list of days and sorts their timed spans into slots keyed by time of day alone,
 * so 9:00 on two days is one entry. Registering or removing a day only marks the slots stale and
 * starts the timer; the sorting waits for `layout`. A listener of `changed` therefore has to call
 * `layout` before it reads the slots.
 */
#include "widgets/calendar/time_view/time_view_controller.h"

#include "utils/corvane/day.h"
#include "utils/extensions/time_of_day_ex.h"

TimeViewController::TimeViewController(CalendarFilterType filter, QObject *parent)
    : QObject(parent), m_filter(filter)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(notifyDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &TimeViewController::changed);
}

TimeViewController::~TimeViewController()
{
    for (const DayInfo &info : std::as_const(m_days))
        disconnect(info.listener);
}

void TimeViewController::addDay(const QSharedPointer<Day> &day)
{
    if (!day)
        return;
    for (DayInfo &info : m_days) {
        if (info.day == day) {
            ++info.tiles;
            return;
        }
    }
    // A change of the day lays the slots out again, and says so at once.
    const QMetaObject::Connection listener = connect(day.data(), &Day::changed, this, [this] {
        m_dirty = true;
        Q_EMIT changed();
    });
    m_days.append({day, listener, 1});
    m_dirty = true;
    notify();
}

void TimeViewController::removeDay(const QSharedPointer<Day> &day)
{
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        if (m_days[i].day != day)
            continue;
        if (--m_days[i].tiles > 0)
            return;
        disconnect(m_days[i].listener);
        m_days.removeAt(i);
        m_dirty = true;
        notify();
        return;
    }
}

void TimeViewController::notify()
{
    // Starting a running timer restarts it, so the signal comes a delay after the last call, not
    // the first.
    m_timer.start();
}

QList<QSharedPointer<Day>> TimeViewController::days() const
{
    QList<QSharedPointer<Day>> days;
    for (const DayInfo &info : m_days)
        days << info.day;
    return days;
}

TimeEntry &TimeViewController::slot(const QTime &time)
{
    auto found = m_slots.find(time);
    if (found == m_slots.end())
        found = m_slots.insert(time, TimeEntry(time));
    return *found;
}

void TimeViewController::layout(CalendarFilterType filter)
{
    if (!m_dirty && filter == m_filter)
        return;
    m_filter = filter;
    m_dirty = false;
    // Only the lists are emptied: a slot once made stays in the map, even with no span left in it.
    for (TimeEntry &entry : m_slots)
        entry.spans.clear();
    for (const DayInfo &info : std::as_const(m_days)) {
        for (const DayEvent &span : info.day->showList(filter, false)) {
            if (span.allday)
                continue;
            const QTime start = span.startTime.time();
            // A span is stored twice, at its start rounded down and at its end rounded up: 9:03 to
            // 9:41 goes under 9:00 and 9:45. Seconds are dropped first, so an end at 9:40:30
            // counts as 9:40.
            slot(TimeOfDayEx::floorFiveMinutes(QTime(start.hour(), start.minute())))
                .spans.append(span);
            const QTime end = span.endTime.time();
            slot(TimeOfDayEx::ceilingFiveMinutes(QTime(end.hour(), end.minute())))
                .spans.append(span);
        }
    }
}
