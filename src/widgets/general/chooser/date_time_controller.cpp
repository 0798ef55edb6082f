/*
 * Holds the chooser's date, selection and last kind of tap, and emits `changed` when they are set.
 */
#include "widgets/general/chooser/date_time_controller.h"

#include "widgets/view/view_clock.h"

DateTimeController::DateTimeController(std::optional<QDateTime> dateTime, QObject *parent)
    : QObject(parent), m_dateTime(dateTime.value_or(ViewClock::now()))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMs);
}

void DateTimeController::setDateTime(const QDateTime &dateTime)
{
    // Equality of QDateTime compares instants only, so the spec is compared as well.
    if (dateTime == m_dateTime && dateTime.timeSpec() == m_dateTime.timeSpec())
        return;
    m_dateTime = dateTime;
    // Started before the signal, so listeners already see `isDebouncing` as true.
    debounce();
    Q_EMIT changed();
}

void DateTimeController::setSelected(const QDateTime &selected)
{
    m_selected = selected;
    Q_EMIT changed();
}

void DateTimeController::setLastTouch(LastTouch lastTouch)
{
    if (lastTouch == m_lastTouch)
        return;
    m_lastTouch = lastTouch;
    Q_EMIT changed();
}

void DateTimeController::debounce()
{
    m_debounce.start();
}
