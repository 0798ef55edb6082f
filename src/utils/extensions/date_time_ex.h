#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <chrono>
#include <optional>

// Operations on local date-times. Comparisons and differences are QDateTime's own (they work
// on milliseconds since the epoch; `a - b` gives std::chrono::milliseconds). Date-times carry
// milliseconds, so microsecond parts are always 0.
//
// Day distances (day numbers, "Today"/"Tomorrow", grid offsets) count calendar days, not
// multiples of 24 hours: local days are 23 or 25 hours long across daylight-saving changes.
//
// Operations that depend on the current time take `now` as their last argument so that
// callers (and tests) can give the moment they mean.
namespace DateTimeEx {

// The local date-time of the parts. Parts out of range carry over by calendar arithmetic
// (day 0 is the last day of the previous month, minute 60 the next hour, month 13 January of
// the next year). Years are astronomical: year 0 is the year before 1. A wall-clock time that
// a daylight-saving change skips moves forward by the skipped length (02:30 becomes 03:30).
QDateTime build(int year, int month = 1, int day = 1, int hour = 0, int minute = 0, int second = 0,
                int millisecond = 0);

// The instants the client holds as date-times, in milliseconds since the epoch: the years 1 to
// 9999 (UTC). Beyond them a time can no longer be turned into milliseconds and back safely, and
// no calendar has a day for it; times from outside (answers, stored rows) are checked against
// them.
inline constexpr qint64 firstMSecs = -62135596800000; // 0001-01-01T00:00:00.000Z
inline constexpr qint64 lastMSecs = 253402300799999;  // 9999-12-31T23:59:59.999Z

// Local midnight of 1 January of year 0, the value of a missing date.
const QDateTime &zero();
const QDateTime &invalidDate();

qint64 secondsSinceEpoch(const QDateTime &time);
qint64 minutesSinceEpoch(const QDateTime &time);

// Consecutive numbers of local dates: 8388607 is 1 January 2021.
int intDay(const QDateTime &time);
// year × 12 + month − 1.
int intMonth(const QDateTime &time);
// "yyyy-MM-dd".
QString dayId(const QDateTime &time);

// Texts of times.
QString shortTime(const QDateTime &time);
QString fullTime(const QDateTime &time);
QString timeWithSeconds(const QDateTime &time);
QString exTime(const QDateTime &time);
QString dateTime(const QDateTime &time);

// Texts of dates.
QString fullDate(const QDateTime &time);
QString abbrDate(const QDateTime &time);
QString weekdayString(const QDateTime &time);
// A named skeleton of the locale ("MMMd") or else a pattern ("yyyy-MM-dd HH:mm").
QString format(const QDateTime &time, const QString &pattern);
QString shortDate(const QDateTime &time, const QDateTime &now = QDateTime::currentDateTime());
QString mediumDate(const QDateTime &time, const QDateTime &now = QDateTime::currentDateTime());
QString agendaDay(const QDateTime &time, const QDateTime &now = QDateTime::currentDateTime());
QString shortWeekDate(const QDateTime &time, const QDateTime &now = QDateTime::currentDateTime());
QString shortRelative(const QDateTime &time, const QDateTime &now = QDateTime::currentDateTime());
QString date(const QDateTime &time, bool allDay = false, bool isLong = false,
             const QDateTime &now = QDateTime::currentDateTime());
// Standalone abbreviated month names, January first.
const QStringList &abbrMonths();
// Standalone abbreviated weekday names, Sunday first.
const QStringList &abbrWeekdays();

// Minute marks.
QDateTime startOfMinute(const QDateTime &time);
QDateTime currentMinute(const QDateTime &time);
QDateTime atMinute(const QDateTime &time);
QDateTime atFiveMinutes(const QDateTime &time);
QDateTime atFifteenMinutes(const QDateTime &time);
QDateTime atClosestFiveMinutes(const QDateTime &time);

// Distances to the next boundary.
std::chrono::microseconds tillNextSecond(const QDateTime &time);
std::chrono::microseconds tillNextMinute(const QDateTime &time);
std::chrono::microseconds tillNextHour(const QDateTime &time);
std::chrono::microseconds tillNextDay(const QDateTime &time);
// After how long a relative text of the time ("5m", "3h") must be drawn again.
std::chrono::microseconds nextFromTime(const QDateTime &time,
                                       const QDateTime &now = QDateTime::currentDateTime());

// Calendar steps.
QDateTime nextDay(const QDateTime &time);
QDateTime prevDay(const QDateTime &time);
QDateTime endOfDay(const QDateTime &time);
QDateTime startOfMonth(const QDateTime &time);
QDateTime nextMonth(const QDateTime &time);
// Local midnight of the first day of the time's week (`DateFormatPrefs::workWeek`).
QDateTime startOfWeek(const QDateTime &time);
// The time's cell in its month's week-aligned grid: days from the grid's first cell.
int dateCalendarOffset(const QDateTime &time);
// The date chooser's move to a month (`intMonth`) or to a year (`year`, keeping the month).
// In grid mode the date keeps its row and column in the target month's grid; otherwise it
// keeps its day of the month, or takes the target month's last day.
QDateTime chooseNewDate(const QDateTime &time, bool grid, std::optional<int> intMonth,
                        std::optional<int> year = std::nullopt);
// The other date's day with this time's time of day.
QDateTime newDay(const QDateTime &time, const QDateTime &other);
// This date at the hour and minute of `timeOfDay`.
QDateTime newTimeOfDay(const QDateTime &time, const QTime &timeOfDay);
// Hour and minute of the time.
QTime timeOfDay(const QDateTime &time);

} // namespace DateTimeEx

// The date part of the integer operations.
namespace IntEx {

// Local midnight of the date with that day number.
QDateTime fromIntDay(int intDay);
// Local midnight of the first day of the month with that month number.
QDateTime fromIntMonth(int intMonth);
// The local date-time of the milliseconds since the epoch; none for 0.
std::optional<QDateTime> dateTimeMs(qint64 milliseconds);

} // namespace IntEx
