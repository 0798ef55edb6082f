#include "utils/settings/service_type.h"

const EnumTable<ServiceType, ServiceTypeInfo> &enumTableOf(ServiceType)
{
    using S = ServiceType;
    static const EnumTable<ServiceType, ServiceTypeInfo> table(
        "ServiceType",
        {
            {S::chat, "chat", {"Forum", "CH", false, true, "chat"}},
            {S::files, "files", {"Files", "F", true, false, "files"}},
            {S::calendar, "calendar", {"Calendar", "C", false, false, "calendar"}},
            {S::tasks, "tasks", {"Tasks", "T", true, true, "tasks"}},
            {S::wikis, "wikis", {"Wikis", "W", true, false, "wikis"}},
            {S::dashboard, "dashboard", {"Dashboard", "D", true, true, "dashboardCup"}},
            {S::compliance, "compliance", {"Compliance", "CP", true, false, "compliance"}},
            {S::contacts, "contacts", {"Contacts", "CT", true, false, "contacts"}},
            {S::forms, "forms", {"Forms", "F", true, false, "forms"}},
            {S::private_, "private", {"Private", "PR", true, false, "private"}},
            {S::reports, "reports", {"Reports", "R", true, false, "reports"}},
            {S::scratchpad, "scratchpad", {"Scratchpad", "SP", true, false, "scratchpad"}},
            {S::search, "search", {"Search", "S", true, false, "search"}},
            {S::share, "share", {"Share", "SH", true, false, "share"}},
        });
    return table;
}

QString ServiceTypes::label(ServiceType type)
{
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

IconRef ServiceTypes::icon(ServiceType type)
{
    return {QStringLiteral("IconsServices"),
            QString::fromLatin1(enumTable<ServiceType>().info(type).icon)};
}

bool ServiceTypes::hasTicklers(ServiceType type)
{
    return enumTable<ServiceType>().info(type).hasTicklers;
}

const QHash<QString, ServiceType> &ServiceTypes::stringIdMap()
{
    static const QHash<QString, ServiceType> map = [] {
        QHash<QString, ServiceType> m;
        for (ServiceType type : enumTable<ServiceType>().all())
            m.insert(stringId(type), type);
        return m;
    }();
    return map;
}

const QList<ServiceType> &ServiceTypes::hasTicklersList()
{
    static const QList<ServiceType> list = [] {
        QList<ServiceType> l;
        for (ServiceType type : enumTable<ServiceType>().all())
            if (hasTicklers(type))
                l.append(type);
        return l;
    }();
    return list;
}
