/*
 * Keeps the fixed facts about each section in one table and answers questions about a section from
 * it. The label, code and flag accessors each look up a single row. The code map and the list of
 * sections with counters are derived from the same table on first use and then kept, so a change
 * to a row reaches them without further edits.
 */
#include "utils/settings/service_type.h"

// The parameter has no name because its value is not used; its type alone picks this overload.
const EnumTable<ServiceType, ServiceTypeInfo> &enumTableOf(ServiceType)
{
    using S = ServiceType;
    // Each row gives the label, the code, webOnly and hasTicklers in that order. Chat, for
    // example, is labelled "Forum", has the code "CH", opens inside the application and keeps
    // counters.
    static const EnumTable<ServiceType, ServiceTypeInfo> table(
        "ServiceType", {
                           {S::chat, "chat", {"Forum", "CH", false, true}},
                           {S::files, "files", {"Files", "F", true, false}},
                           {S::calendar, "calendar", {"Calendar", "C", false, false}},
                           {S::tasks, "tasks", {"Tasks", "T", true, true}},
                           {S::wikis, "wikis", {"Wikis", "W", true, false}},
                           {S::dashboard, "dashboard", {"Dashboard", "D", true, true}},
                           {S::compliance, "compliance", {"Compliance", "CP", true, false}},
                           {S::contacts, "contacts", {"Contacts", "CT", true, false}},
                           {S::forms, "forms", {"Forms", "F", true, false}},
                           {S::private_, "private", {"Private", "PR", true, false}},
                           {S::reports, "reports", {"Reports", "R", true, false}},
                           {S::scratchpad, "scratchpad", {"Scratchpad", "SP", true, false}},
                           {S::search, "search", {"Search", "S", true, false}},
                           {S::share, "share", {"Share", "SH", true, false}},
                       });
    return table;
}

QString ServiceTypes::label(ServiceType type)
{
    // The table's texts are read as Latin-1, so a label outside that range would come out garbled.
    return QString::fromLatin1(enumTable<ServiceType>().info(type).label);
}

QString ServiceTypes::stringId(ServiceType type)
{
    return QString::fromLatin1(enumTable<ServiceType>().info(type).stringId);
}

bool ServiceTypes::webOnly(ServiceType type)
{
    return enumTable<ServiceType>().info(type).webOnly;
}

bool ServiceTypes::hasTicklers(ServiceType type)
{
    return enumTable<ServiceType>().info(type).hasTicklers;
}

const QHash<QString, ServiceType> &ServiceTypes::stringIdMap()
{
    static const QHash<QString, ServiceType> map = [] {
        QHash<QString, ServiceType> m;
        // Inserting an existing key replaces its value. Files is entered under "F" first and forms
        // then takes its place, so the map does not invert stringId(): files becomes "F", and "F"
        // becomes forms.
        for (ServiceType type : enumTable<ServiceType>().all())
            m.insert(stringId(type), type);
        return m;
    }();
    return map;
}

const QList<ServiceType> &ServiceTypes::hasTicklersList()
{
    // The list is built once and returned by reference, so callers can loop over it without a new
    // scan of the table.
    static const QList<ServiceType> list = [] {
        QList<ServiceType> l;
        for (ServiceType type : enumTable<ServiceType>().all())
            if (hasTicklers(type))
                l.append(type);
        return l;
    }();
    return list;
}

IconRef ServiceTypes::icon(ServiceType type)
{
    // The dashboard's picture is its cup; every other section's picture has its name.
    const QString member =
        type == ServiceType::dashboard ? QStringLiteral("dashboardCup") : enumName(type);
    return {QStringLiteral("IconsServices"), member};
}
