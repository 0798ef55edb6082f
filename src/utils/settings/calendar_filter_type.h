#pragma once

#include "framework/enum_table.h"
#include "framework/icon_ref.h"

#include <QString>

// The calendar's event filters; the preferences keep a filter by its index under
// "cCalendarFilterType".
enum class CalendarFilterType { all = 0, next = 1, custom = 2 };

struct CalendarFilterTypeInfo
{
    // "Show all", "Next meeting" or "Custom".
    const char *label;
    // Its member of the small icons; none falls back to the priority mark.
    const char *icon = nullptr;
};

const EnumTable<CalendarFilterType, CalendarFilterTypeInfo> &enumTableOf(CalendarFilterType);

namespace CalendarFilterTypes {

QString label(CalendarFilterType type);
// The filter's small icon (`IconsSmall`), the priority mark for a filter without one.
IconRef icon(CalendarFilterType type);

} // namespace CalendarFilterTypes
