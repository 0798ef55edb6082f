#include "utils/settings/calendar_type.h"

namespace {

struct CalendarTypeInfo
{
    const char *name;
    const char *label;
    bool disabled;
    bool weird;
};

const CalendarTypeInfo &info(CalendarType type)
{
    static const CalendarTypeInfo table[] = {
        {"day", "Day", false, false},       {"week", "Week", true, false},
        {"month", "Month", true, false},    {"year", "Year", true, false},
        {"threeDay", "3 Day", true, true},  {"month35", "35 Day", true, true},
        {"agenda", "Agenda", false, false},
    };
    return table[static_cast<int>(type)];
}

QList<CalendarType> valuesWhere(bool weird)
{
    QList<CalendarType> list;
    for (CalendarType type : CalendarTypes::values())
        if (info(type).weird == weird)
            list.append(type);
    return list;
}

} // namespace

const QList<CalendarType> &CalendarTypes::values()
{
    static const QList<CalendarType> all{
        CalendarType::day,      CalendarType::week,    CalendarType::month, CalendarType::year,
        CalendarType::threeDay, CalendarType::month35, CalendarType::agenda};
    return all;
}

QString CalendarTypes::string(CalendarType type)
{
    return QString::fromLatin1(info(type).name);
}

QString CalendarTypes::text(CalendarType type)
{
    return QStringLiteral("CalendarType.") + string(type);
}

QString CalendarTypes::label(CalendarType type)
{
    return QString::fromLatin1(info(type).label);
}

bool CalendarTypes::disabled(CalendarType type)
{
    return info(type).disabled;
}

bool CalendarTypes::weird(CalendarType type)
{
    return info(type).weird;
}

const QList<CalendarType> &CalendarTypes::normalValues()
{
    static const QList<CalendarType> list = valuesWhere(false);
    return list;
}

const QList<CalendarType> &CalendarTypes::weirdValues()
{
    static const QList<CalendarType> list = valuesWhere(true);
    return list;
}

const QHash<QString, CalendarType> &CalendarTypes::stringMap()
{
    static const QHash<QString, CalendarType> map = [] {
        QHash<QString, CalendarType> m;
        for (CalendarType type : values())
            m.insert(string(type), type);
        return m;
    }();
    return map;
}

std::optional<CalendarType> CalendarTypes::fromString(const QString &name)
{
    const auto it = stringMap().constFind(name);
    if (it == stringMap().constEnd())
        return std::nullopt;
    return *it;
}
