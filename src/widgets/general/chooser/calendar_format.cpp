/*
 * Keeps each format's name, label and week count in one table, from which both the button's label
 * and the step to the following format are read.
 */
#include "widgets/general/chooser/calendar_format.h"

const EnumTable<CalendarFormat, CalendarFormatInfo> &enumTableOf(CalendarFormat)
{
    static const EnumTable<CalendarFormat, CalendarFormatInfo> table(
        "CalendarFormat", {
                              {CalendarFormat::month, "month", {"Month", 0}},
                              {CalendarFormat::twoWeeks, "twoWeeks", {"2 weeks", 2}},
                              {CalendarFormat::week, "week", {"Week", 1}},
                          });
    return table;
}

namespace CalendarFormats {

QString label(CalendarFormat format)
{
    return QString::fromUtf8(enumTable<CalendarFormat>().info(format).label);
}

CalendarFormat next(CalendarFormat format)
{
    // The remainder wraps the last format round to the first: with three rows, index 2 (week)
    // gives (2 + 1) % 3 = 0, the month.
    const auto &table = enumTable<CalendarFormat>();
    return table.fromIndex((table.index(format) + 1) % table.all().size())
        .value_or(CalendarFormat::month);
}

} // namespace CalendarFormats
