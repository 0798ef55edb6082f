/*
 * Rounds times to five-minute marks with integer division, dropping the seconds.
 */
#include "utils/extensions/time_of_day_ex.h"

namespace TimeOfDayEx {

QTime floorFiveMinutes(const QTime &time)
{
    return QTime(time.hour(), time.minute() / 5 * 5);
}

QTime ceilingFiveMinutes(const QTime &time)
{
    if (time.minute() % 5 == 0)
        return QTime(time.hour(), time.minute());
    const int minute = (time.minute() + 1) / 5 * 5;
    // Only minute 59 gets here: 60 / 5 * 5 = 60, which is no valid minute, so the hour carries.
    if (minute == 60)
        return QTime((time.hour() + 1) % 24, 0);
    return QTime(time.hour(), minute);
}

} // namespace TimeOfDayEx
