/*
 * A function-local static makes the one instance and stamps its start time; scheduling goes
 * straight to the platform's scheduler without touching that instance.
 */
#include "utils/corvane/background/background.h"

#include "utils/extensions/date_time_ex.h"
#include "utils/platform/alarm_scheduler.h"

Background::Background() : m_startAt(DateTimeEx::atMinute(QDateTime::currentDateTime())) {}

Background &Background::instance()
{
    static Background background;
    return background;
}

bool Background::schedule(Json &stats)
{
    return AlarmScheduler::instance()->schedule(stats);
}
