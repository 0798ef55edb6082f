#include "utils/settings/calendar_filter_type.h"

const QList<CalendarFilterType> &CalendarFilterTypes::values()
{
    static const QList<CalendarFilterType> all{CalendarFilterType::all, CalendarFilterType::next,
                                               CalendarFilterType::custom};
    return all;
}

QString CalendarFilterTypes::string(CalendarFilterType type)
{
    switch (type) {
    case CalendarFilterType::all:
        return QStringLiteral("all");
    case CalendarFilterType::next:
        return QStringLiteral("next");
    case CalendarFilterType::custom:
        return QStringLiteral("custom");
    }
    return {};
}

QString CalendarFilterTypes::text(CalendarFilterType type)
{
    return QStringLiteral("CalendarFilterType.") + string(type);
}

QString CalendarFilterTypes::label(CalendarFilterType type)
{
    switch (type) {
    case CalendarFilterType::all:
        return QStringLiteral("Show all");
    case CalendarFilterType::next:
        return QStringLiteral("Next meeting");
    case CalendarFilterType::custom:
        return QStringLiteral("Custom");
    }
    return {};
}
