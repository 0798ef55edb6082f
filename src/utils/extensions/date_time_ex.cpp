#include "utils/extensions/date_time_ex.h"

#include "utils/extensions/date_format_prefs.h"

#include <cmath>

namespace {

constexpr qint64 msPerDay = 86'400'000;
constexpr int intDayBase = 8388607;

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// QDate has no year 0 (1 BC is -1); the date code counts years astronomically like the rest
// of the system, where year 0 is the year before 1.
int astronomicalYear(const QDate &date)
{
    return date.year() < 0 ? date.year() + 1 : date.year();
}

QDate qDate(qint64 year, int month, int day)
{
    return QDate(int(year <= 0 ? year - 1 : year), month, day);
}

// The local date-time with that wall-clock date and time. A time that a daylight-saving change
// skips (Qt leaves it invalid) is read with the offset in force before the change, which moves
// it forward by the skipped length.
QDateTime localAt(const QDate &date, const QTime &time)
{
    QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid() || !date.isValid())
        return local;
    const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const int before =
        QDateTime::fromMSecsSinceEpoch(wall - msPerDay, Qt::LocalTime).offsetFromUtc();
    return QDateTime::fromMSecsSinceEpoch(wall - before * 1000LL, Qt::LocalTime);
}

QDateTime localMidnight(const QDate &date)
{
    return localAt(date, QTime(0, 0));
}

// The time of day on the reference's date (carrying over into other days), reckoned in the
// reference's own UTC offset. Minute and hour marks near a time are meant as that much real
// time later or earlier: rebuilding them from wall-clock fields would put them an hour off in
// the hour that a daylight-saving change repeats or skips.
QDateTime nearReference(const QDateTime &reference, int hour, int minute = 0, int second = 0,
                        int millisecond = 0)
{
    const qint64 sinceMidnight =
        ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + qint64(millisecond);
    const qint64 wall =
        QDateTime(reference.date(), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() + sinceMidnight;
    return QDateTime::fromMSecsSinceEpoch(wall - reference.offsetFromUtc() * 1000LL, Qt::LocalTime);
}

std::chrono::microseconds between(const QDateTime &from, const QDateTime &to)
{
    return std::chrono::milliseconds(to.toMSecsSinceEpoch() - from.toMSecsSinceEpoch());
}

qint64 julianDayOf2021()
{
    static const qint64 day = QDate(2021, 1, 1).toJulianDay();
    return day;
}

} // namespace

namespace DateTimeEx {

QDateTime build(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    const qint64 months = qint64(month) - 1;
    const qint64 y = year + floorDiv(months, 12);
    const int m = int(months - floorDiv(months, 12) * 12) + 1;
    const qint64 sinceMidnight =
        ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + qint64(millisecond);
    const qint64 carryDays = floorDiv(sinceMidnight, msPerDay);
    const QDate date = qDate(y, m, 1).addDays(qint64(day) - 1 + carryDays);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(sinceMidnight - carryDays * msPerDay));
    return localAt(date, time);
}

const QDateTime &zero()
{
    static const QDateTime value = build(0);
    return value;
}

const QDateTime &invalidDate()
{
    static const QDateTime value = build(0);
    return value;
}

qint64 secondsSinceEpoch(const QDateTime &time)
{
    return time.toMSecsSinceEpoch() / 1000;
}

qint64 minutesSinceEpoch(const QDateTime &time)
{
    return time.toMSecsSinceEpoch() / 60'000;
}

int intDay(const QDateTime &time)
{
    return int(time.date().toJulianDay() - julianDayOf2021()) + intDayBase;
}

int intMonth(const QDateTime &time)
{
    return astronomicalYear(time.date()) * 12 + time.date().month() - 1;
}

QDateTime startOfMinute(const QDateTime &time)
{
    return nearReference(time, time.time().hour(), time.time().minute());
}

QDateTime currentMinute(const QDateTime &time)
{
    const QDateTime start = startOfMinute(time);
    return time == start ? time : start;
}

QDateTime atMinute(const QDateTime &time)
{
    if (time == startOfMinute(time))
        return time;
    return nearReference(time, time.time().hour(), time.time().minute() + 1);
}

namespace {

// The mark itself when the time lies exactly on it; otherwise the mark of minute + 1 rounded
// down, so a time just past a mark goes back to it (10:07:30 gives 10:05 for k = 5).
QDateTime atMinutes(const QDateTime &time, int k)
{
    const int hour = time.time().hour();
    const int minute = time.time().minute();
    const QDateTime mark = nearReference(time, hour, minute / k * k);
    if (mark >= time)
        return mark;
    return nearReference(time, hour, (minute + 1) / k * k);
}

} // namespace

QDateTime atFiveMinutes(const QDateTime &time)
{
    return atMinutes(time, 5);
}

QDateTime atFifteenMinutes(const QDateTime &time)
{
    return atMinutes(time, 15);
}

QDateTime atClosestFiveMinutes(const QDateTime &time)
{
    const int minute = int(std::lround(time.time().minute() / 5.0)) * 5;
    return nearReference(time, time.time().hour(), minute);
}

std::chrono::microseconds tillNextSecond(const QDateTime &time)
{
    const QTime t = time.time();
    return between(time, nearReference(time, t.hour(), t.minute(), t.second() + 1));
}

std::chrono::microseconds tillNextMinute(const QDateTime &time)
{
    return between(time, nearReference(time, time.time().hour(), time.time().minute() + 1));
}

std::chrono::microseconds tillNextHour(const QDateTime &time)
{
    return between(time, nearReference(time, time.time().hour() + 1));
}

std::chrono::microseconds tillNextDay(const QDateTime &time)
{
    return between(time, nextDay(time));
}

std::chrono::microseconds nextFromTime(const QDateTime &time, const QDateTime &now)
{
    const qint64 age = now.toMSecsSinceEpoch() - time.toMSecsSinceEpoch();
    if (age / 60'000 < 60)
        return tillNextMinute(now);
    if (age / 3'600'000 > 23)
        return tillNextDay(now);
    return tillNextHour(now);
}

QDateTime nextDay(const QDateTime &time)
{
    return localMidnight(time.date().addDays(1));
}

QDateTime prevDay(const QDateTime &time)
{
    return localMidnight(time.date().addDays(-1));
}

QDateTime endOfDay(const QDateTime &time)
{
    return localAt(time.date(), QTime(23, 59, 59));
}

QDateTime startOfMonth(const QDateTime &time)
{
    const QDate date = time.date();
    return localMidnight(QDate(date.year(), date.month(), 1));
}

QDateTime nextMonth(const QDateTime &time)
{
    const QDate date = time.date();
    return localMidnight(QDate(date.year(), date.month(), 1).addMonths(1));
}

namespace {

QDate weekStart(const QDate &date)
{
    int k = date.dayOfWeek() - DateFormatPrefs::workWeek();
    if (k < 0)
        k += 7;
    return date.addDays(-k);
}

} // namespace

QDateTime startOfWeek(const QDateTime &time)
{
    return localMidnight(weekStart(time.date()));
}

int dateCalendarOffset(const QDateTime &time)
{
    const QDate date = time.date();
    return int(weekStart(QDate(date.year(), date.month(), 1)).daysTo(date));
}

QDateTime chooseNewDate(const QDateTime &time, bool grid, std::optional<int> intMonth,
                        std::optional<int> year)
{
    QDate first;
    if (intMonth) {
        first = IntEx::fromIntMonth(*intMonth).date();
    } else if (year) {
        first = qDate(*year, time.date().month(), 1);
    } else {
        return time;
    }
    const QDate last = first.addMonths(1).addDays(-1);

    QDate chosen;
    if (grid) {
        // Keep the row and the column of the date's cell in the grid of the target month.
        chosen = weekStart(first).addDays(dateCalendarOffset(time));
        if (chosen < first)
            chosen = chosen.addDays(7);
        else if (chosen > last)
            chosen = chosen.addDays(-7);
    } else {
        chosen = first.addDays(time.date().day() - 1);
        if (chosen > last)
            chosen = last;
    }
    return localAt(chosen, time.time());
}

QDateTime newDay(const QDateTime &time, const QDateTime &other)
{
    return localAt(other.date(), time.time());
}

QDateTime newTimeOfDay(const QDateTime &time, const QTime &timeOfDay)
{
    return localAt(time.date(), QTime(timeOfDay.hour(), timeOfDay.minute()));
}

QTime timeOfDay(const QDateTime &time)
{
    return QTime(time.time().hour(), time.time().minute());
}

} // namespace DateTimeEx

namespace IntEx {

QDateTime fromIntDay(int intDay)
{
    return localMidnight(QDate::fromJulianDay(julianDayOf2021() + (qint64(intDay) - intDayBase)));
}

QDateTime fromIntMonth(int intMonth)
{
    const qint64 year = floorDiv(intMonth, 12);
    return localMidnight(qDate(year, int(intMonth - year * 12) + 1, 1));
}

std::optional<QDateTime> dateTimeMs(qint64 milliseconds)
{
    if (milliseconds == 0)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime);
}

} // namespace IntEx
