#pragma once

#include "framework/enum_table.h"
#include "framework/icon_ref.h"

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
    // Its member of the small icons; none falls back to the priority mark.
    const char *icon = nullptr;
};

const EnumTable<CalendarType, CalendarTypeInfo> &enumTableOf(CalendarType);

namespace CalendarTypes {

QString label(CalendarType type);
bool disabled(CalendarType type);
bool weird(CalendarType type);
// The type's small icon (`IconsSmall`), the priority mark for a type without one.
IconRef icon(CalendarType type);
// The small icon of that name, the priority mark for none: the icons of the calendar's menus.
IconRef smallIcon(const char *member);

// The members outside and inside the second group, in declaration order.
const QList<CalendarType> &normalValues();
const QList<CalendarType> &weirdValues();

} // namespace CalendarTypes
