/*
 * Holds the fixed facts about each section of the service in one table and answers lookups from
 * it. The enum value is the row index, so a section leads straight to its name, label, code and
 * flags. The reverse maps and filtered lists are built from that table on first use and then kept
 * for the life of the program, so callers may hold the returned references.
 */
#include "utils/corvane/service_type.h"

namespace {

struct ServiceTypeInfo
{
    const char *name;
    const char *label;
    const char *stringId;
    bool webOnly;
    bool hasTicklers;
};

// The type's position selects the row without a range check: calendar is 2, so it reads the third
// row. The rows must stay in the order of the enum; a member inserted in one place only would
// shift the facts of those after it.
const ServiceTypeInfo &info(ServiceType type)
{
    static const ServiceTypeInfo table[] = {
        {"chat", "Forum", "CH", false, true},
        {"files", "Files", "F", true, false},
        {"calendar", "Calendar", "C", false, false},
        {"tasks", "Tasks", "T", true, true},
        {"wikis", "Wikis", "W", true, false},
        {"dashboard", "Dashboard", "D", true, true},
        {"compliance", "Compliance", "CP", true, false},
        {"contacts", "Contacts", "CT", true, false},
        {"forms", "Forms", "F", true, false},
        {"private", "Private", "PR", true, false},
        {"reports", "Reports", "R", true, false},
        {"scratchpad", "Scratchpad", "SP", true, false},
        {"search", "Search", "S", true, false},
        {"share", "Share", "SH", true, false},
    };
    return table[static_cast<int>(type)];
}

} // namespace

const QList<ServiceType> &ServiceTypes::values()
{
    static const QList<ServiceType> all = [] {
        QList<ServiceType> list;
        // Share is the end of the range, so a member added after it would be left out here and in
        // the maps and lists built from this one.
        for (int i = 0; i <= static_cast<int>(ServiceType::share); ++i)
            list.append(static_cast<ServiceType>(i));
        return list;
    }();
    return all;
}

QString ServiceTypes::string(ServiceType type)
{
    return QString::fromLatin1(info(type).name);
}

QString ServiceTypes::label(ServiceType type)
{
    return QString::fromLatin1(info(type).label);
}

QString ServiceTypes::stringId(ServiceType type)
{
    return QString::fromLatin1(info(type).stringId);
}

bool ServiceTypes::webOnly(ServiceType type)
{
    return info(type).webOnly;
}

bool ServiceTypes::hasTicklers(ServiceType type)
{
    return info(type).hasTicklers;
}

const QHash<QString, ServiceType> &ServiceTypes::stringMap()
{
    static const QHash<QString, ServiceType> map = [] {
        QHash<QString, ServiceType> m;
        for (ServiceType type : values())
            m.insert(string(type), type);
        return m;
    }();
    return map;
}

std::optional<ServiceType> ServiceTypes::fromString(const QString &name)
{
    // The match is exact and goes by name, not label: "chat" is found, while "Forum" and "Chat"
    // give none.
    const auto it = stringMap().constFind(name);
    if (it == stringMap().constEnd())
        return std::nullopt;
    return *it;
}

const QHash<QString, ServiceType> &ServiceTypes::stringIdMap()
{
    static const QHash<QString, ServiceType> map = [] {
        QHash<QString, ServiceType> m;
        // Inserting an existing key replaces its value: files enters "F" at position 1 and forms
        // overwrites it at 8, leaving thirteen keys for fourteen members.
        for (ServiceType type : values())
            m.insert(stringId(type), type);
        return m;
    }();
    return map;
}

const QList<ServiceType> &ServiceTypes::hasTicklersList()
{
    static const QList<ServiceType> list = [] {
        QList<ServiceType> l;
        for (ServiceType type : values())
            if (hasTicklers(type))
                l.append(type);
        return l;
    }();
    return list;
}

IconRef ServiceTypes::icon(ServiceType type)
{
    // The dashboard's picture is its cup; every other section's picture has its name.
    const QString member = type == ServiceType::dashboard ? QStringLiteral("dashboardCup")
                                                          : QLatin1String(info(type).name);
    return {QStringLiteral("IconsServices"), member};
}
