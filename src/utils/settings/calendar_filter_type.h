#pragma once

#include "framework/enum_table.h"

#include <QString>

// The calendar's event filters; the preferences keep a filter by its index under
// "cCalendarFilterType".
enum class CalendarFilterType { all = 0, next = 1, custom = 2 };

struct CalendarFilterTypeInfo
{
    // "Show all", "Next meeting" or "Custom".
    const char *label;
};

const EnumTable<CalendarFilterType, CalendarFilterTypeInfo> &enumTableOf(CalendarFilterType);

namespace CalendarFilterTypes {

QString label(CalendarFilterType type);

} // namespace CalendarFilterTypes
