#pragma once

#include "framework/enum_table.h"

#include <QString>

// How many weeks the month calendar shows at once: the weeks of the shown month, two weeks or
// one week.
enum class CalendarFormat { month, twoWeeks, week };

struct CalendarFormatInfo
{
    // What the calendar's format button reads ("Month", "2 weeks", "Week").
    const char *label;
    // Weeks shown; none for the month, whose weeks depend on the month.
    int weeks;
};

const EnumTable<CalendarFormat, CalendarFormatInfo> &enumTableOf(CalendarFormat);

namespace CalendarFormats {

QString label(CalendarFormat format);
// The format the format button moves to: month, two weeks, week, and month again.
CalendarFormat next(CalendarFormat format);

} // namespace CalendarFormats
