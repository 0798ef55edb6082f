/*
 * Holds the shown day and, after a direct change, turns away pager changes until the view clock
 * reaches a time stamp.
 */
#include "widgets/controllers/day_controller.h"

#include "utils/extensions/date_time_ex.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

DayController::DayController(int day, QObject *parent)
    : QObject(parent), m_value(day), m_dateTime(ViewClock::now())
{}

void DayController::setValue(int day)
{
    if (day == m_value)
        return;
    m_lockTime = ViewClock::now().toMSecsSinceEpoch() + lockMs;
    m_value = day;
    m_dateTime = IntEx::fromIntDay(day);
    Q_EMIT changed();
}

void DayController::safeSet(int day)
{
    if (ViewClock::now().toMSecsSinceEpoch() < m_lockTime)
        return;
    setValue(day);
    // A different day has just set the lock again; clearing it lets the pager's next step through
    // at once.
    m_lockTime = 0;
}

DayController *DayController::of(QWidget *view, bool listen)
{
    return Provider::of<DayController>(view, listen);
}
