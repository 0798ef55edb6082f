/*
 * Describes the calendar views in one static table, from which the label, flag and icon lookups
 * read their row. The two menu groups are filtered from the same table, so a new row lands in a
 * group through its weird flag alone.
 */
#include "utils/settings/calendar_type.h"

namespace {

// False yields day, week, month, year and agenda; true yields threeDay and month35.
QList<CalendarType> calendarTypesWhere(bool weird)
{
    QList<CalendarType> list;
    for (CalendarType type : enumTable<CalendarType>().all())
        if (CalendarTypes::weird(type) == weird)
            list.append(type);
    return list;
}

} // namespace

// In each row the first flag is disabled and the second weird. The quoted name beside the
// enumerator matters beyond display: preferences keep a type by its name, so changing it would
// orphan stored choices.
const EnumTable<CalendarType, CalendarTypeInfo> &enumTableOf(CalendarType)
{
    using C = CalendarType;
    static const EnumTable<CalendarType, CalendarTypeInfo> table(
        "CalendarType", {
                            {C::day, "day", {"Day", false, false, "calendar1"}},
                            {C::week, "week", {"Week", true, false, "calendar7"}},
                            {C::month, "month", {"Month", true, false, "calendar31"}},
                            {C::year, "year", {"Year", true, false, "calendar365"}},
                            {C::threeDay, "threeDay", {"3 Day", true, true, "calendar3"}},
                            {C::month35, "month35", {"35 Day", true, true, "calendar35"}},
                            {C::agenda, "agenda", {"Agenda", false, false, "calendarAgenda"}},
                        });
    return table;
}

QString CalendarTypes::label(CalendarType type)
{
    return QString::fromLatin1(enumTable<CalendarType>().info(type).label);
}

bool CalendarTypes::disabled(CalendarType type)
{
    return enumTable<CalendarType>().info(type).disabled;
}

bool CalendarTypes::weird(CalendarType type)
{
    return enumTable<CalendarType>().info(type).weird;
}

IconRef CalendarTypes::smallIcon(const char *member)
{
    return {QStringLiteral("IconsSmall"),
            member ? QString::fromLatin1(member) : QStringLiteral("priority")};
}

IconRef CalendarTypes::icon(CalendarType type)
{
    return smallIcon(enumTable<CalendarType>().info(type).icon);
}

// The list is built on the first call and kept, so the returned reference stays valid.
const QList<CalendarType> &CalendarTypes::normalValues()
{
    static const QList<CalendarType> list = calendarTypesWhere(false);
    return list;
}

const QList<CalendarType> &CalendarTypes::weirdValues()
{
    static const QList<CalendarType> list = calendarTypesWhere(true);
    return list;
}
