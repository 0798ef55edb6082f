#pragma once

#include <QTime>

// Operations on times of day (an hour and a minute, held in a QTime).
namespace TimeOfDayEx {

// The five-minute mark at or before the time: 10:07 gives 10:05.
QTime floorFiveMinutes(const QTime &time);

// The time itself on a five-minute mark; otherwise the mark of minute + 1 rounded down, so
// 10:04 gives 10:05 and 10:03 gives 10:00; 23:59 gives 0:00.
QTime ceilingFiveMinutes(const QTime &time);

} // namespace TimeOfDayEx
