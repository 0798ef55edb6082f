#include "utils/settings/calendar_type.h"

namespace {

QList<CalendarType> calendarTypesWhere(bool weird)
{
    QList<CalendarType> list;
    for (CalendarType type : enumTable<CalendarType>().all())
        if (CalendarTypes::weird(type) == weird)
            list.append(type);
    return list;
}

} // namespace

const EnumTable<CalendarType, CalendarTypeInfo> &enumTableOf(CalendarType)
{
    using C = CalendarType;
    static const EnumTable<CalendarType, CalendarTypeInfo> table(
        "CalendarType", {
                            {C::day, "day", {"Day", false, false}},
                            {C::week, "week", {"Week", true, false}},
                            {C::month, "month", {"Month", true, false}},
                            {C::year, "year", {"Year", true, false}},
                            {C::threeDay, "threeDay", {"3 Day", true, true}},
                            {C::month35, "month35", {"35 Day", true, true}},
                            {C::agenda, "agenda", {"Agenda", false, false}},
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
