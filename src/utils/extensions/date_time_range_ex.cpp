/*
 * Tests a time against a range and describes a range in one line, joining the day and time texts
 * of `DateTimeEx` with the worded length from `DurationEx`.
 */
#include "utils/extensions/date_time_range_ex.h"

#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/duration_ex.h"

namespace DateTimeRangeEx {

bool contains(const DateTimeRange &range, const QDateTime &time)
{
    // Ranges that touch share no moment, and a range whose end is not after its start contains
    // nothing.
    return time >= range.start && time < range.end;
}

QString simpleSummary(const DateTimeRange &range, const QDateTime &now)
{
    return DateTimeEx::shortDate(range.start, now) + QStringLiteral(" at ") +
           DateTimeEx::shortTime(range.start) + QStringLiteral(" for ") +
           DurationEx::longText(range.duration());
}

} // namespace DateTimeRangeEx
