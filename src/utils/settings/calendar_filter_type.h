#pragma once

#include <QList>
#include <QString>

// The calendar's event filters; the preferences keep a filter by its index under
// "cCalendarFilterType".
enum class CalendarFilterType { all = 0, next = 1, custom = 2 };

namespace CalendarFilterTypes {

const QList<CalendarFilterType> &values();

// The member's name ("next").
QString string(CalendarFilterType type);

// "CalendarFilterType." followed by the member's name.
QString text(CalendarFilterType type);

// "Show all", "Next meeting" or "Custom".
QString label(CalendarFilterType type);

} // namespace CalendarFilterTypes
