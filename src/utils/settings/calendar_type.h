#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The calendar's view types, in index order. The preferences keep a type by its name under
// "cCalType".
enum class CalendarType { day, week, month, year, threeDay, month35, agenda };

namespace CalendarTypes {

const QList<CalendarType> &values();

// The member's name ("threeDay").
QString string(CalendarType type);

// "CalendarType." followed by the member's name.
QString text(CalendarType type);

// The text shown in the type menu.
QString label(CalendarType type);

// Shown dimmed in the type menu: only the day and agenda views are drawn so far.
bool disabled(CalendarType type);

// Member of the menu's second group.
bool weird(CalendarType type);

// The members outside and inside the second group, in declaration order.
const QList<CalendarType> &normalValues();
const QList<CalendarType> &weirdValues();

// Each member under its name.
const QHash<QString, CalendarType> &stringMap();

// The member of that name; none for any other text, the empty text included.
std::optional<CalendarType> fromString(const QString &name);

} // namespace CalendarTypes
