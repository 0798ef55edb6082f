/*
 * Describes the calendar filters in one static table of names, labels and icon members. label and
 * icon look up their row there, and icon shares the fallback of CalendarTypes::smallIcon.
 */
#include "utils/settings/calendar_filter_type.h"

#include "utils/settings/calendar_type.h"

// The argument's value is unused; its type alone selects this overload.
const EnumTable<CalendarFilterType, CalendarFilterTypeInfo> &enumTableOf(CalendarFilterType)
{
    static const EnumTable<CalendarFilterType, CalendarFilterTypeInfo> table(
        "CalendarFilterType",
        {
            {CalendarFilterType::all, "all", {"Show all", "filterAll"}},
            {CalendarFilterType::next, "next", {"Next meeting", "filterNext"}},
            {CalendarFilterType::custom, "custom", {"Custom", "filterCustom"}},
        });
    return table;
}

QString CalendarFilterTypes::label(CalendarFilterType type)
{
    return QString::fromLatin1(enumTable<CalendarFilterType>().info(type).label);
}

IconRef CalendarFilterTypes::icon(CalendarFilterType type)
{
    return CalendarTypes::smallIcon(enumTable<CalendarFilterType>().info(type).icon);
}
