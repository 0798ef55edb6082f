#include "utils/settings/calendar_filter_type.h"

const EnumTable<CalendarFilterType, CalendarFilterTypeInfo> &enumTableOf(CalendarFilterType)
{
    static const EnumTable<CalendarFilterType, CalendarFilterTypeInfo> table(
        "CalendarFilterType", {
                                  {CalendarFilterType::all, "all", {"Show all"}},
                                  {CalendarFilterType::next, "next", {"Next meeting"}},
                                  {CalendarFilterType::custom, "custom", {"Custom"}},
                              });
    return table;
}

QString CalendarFilterTypes::label(CalendarFilterType type)
{
    return QString::fromLatin1(enumTable<CalendarFilterType>().info(type).label);
}
