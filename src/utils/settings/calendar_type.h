#pragma once

#include "framework/enum_table.h"

#include <QList>
#include <QString>

// The calendar's view types, in index order. The preferences keep a type by its name under
// "cCalType".
enum class CalendarType { day, week, month, year, threeDay, month35, agenda };

struct CalendarTypeInfo
{
    // The text shown in the type menu.
    const char *label;
    // Shown dimmed in the type menu: only the day and agenda views are drawn so far.
    bool disabled;
    // Member of the menu's second group.
    bool weird;
};

const EnumTable<CalendarType, CalendarTypeInfo> &enumTableOf(CalendarType);

namespace CalendarTypes {

QString label(CalendarType type);
bool disabled(CalendarType type);
bool weird(CalendarType type);

// The members outside and inside the second group, in declaration order.
const QList<CalendarType> &normalValues();
const QList<CalendarType> &weirdValues();

} // namespace CalendarTypes
