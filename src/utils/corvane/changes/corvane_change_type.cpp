/*
 * Holds one table row per kind of change and answers lookups in both directions from it. Poll
 * answers are matched by server name and the stored record by store name, so the two sets of names
 * are independent of each other. A name that no row has gives no kind, which lets callers skip
 * unknown members.
 */
#include "utils/corvane/changes/corvane_change_type.h"

const EnumTable<CorvaneChangeType, CorvaneChangeTypeInfo> &enumTableOf(CorvaneChangeType)
{
    using C = CorvaneChangeType;
    // The store names are the keys of the record kept between runs: after renaming one, an entry
    // written under the old name is no longer recognised when it is restored.
    static const EnumTable<CorvaneChangeType, CorvaneChangeTypeInfo> table(
        "CorvaneChangeType",
        {
            {C::id, "id", {"id", true, "changeid"}},
            {C::planner, "planner", {"planner", true, "plannerchangeid"}},
            {C::chat, "chat", {"chat", true, "chatchangeid"}},
            {C::count, "count", {"change", false, "changecount"}},
            {C::project, "project", {"project", false, "projectchangeid"}},
            {C::projectPersona,
             "projectPersona",
             {"projectPersona", false, "projectpersonachangeid"}},
            {C::taskLog, "taskLog", {"taskLog", false, "tasklogchangeid"}},
            {C::wiki, "wiki", {"wiki", false, "vwikichangeid"}},
            {C::system, "system", {"system", false, "systemchangeid"}},
            {C::sharedFile, "sharedFile", {"sharedFiled", false, "sharedfilechangeid"}},
            {C::tableRecord, "tableRecord", {"recordRecord", false, "tablerecordchangeid"}},
            {C::systemNote, "systemNote", {"systemNote", false, "systemnotechangeid"}},
            {C::webMail, "webMail", {"webMail", false, "webmailchangeid"}},
        });
    return table;
}

QString CorvaneChangeTypes::storeName(CorvaneChangeType type)
{
    return QString::fromLatin1(enumTable<CorvaneChangeType>().info(type).storeName);
}

QString CorvaneChangeTypes::serverName(CorvaneChangeType type)
{
    return QString::fromLatin1(enumTable<CorvaneChangeType>().info(type).serverName);
}

bool CorvaneChangeTypes::saved(CorvaneChangeType type)
{
    return enumTable<CorvaneChangeType>().info(type).saved;
}

std::optional<CorvaneChangeType> CorvaneChangeTypes::fromServerName(const QString &name)
{
    // A character outside Latin-1 turns into a replacement such as "?", which no name in the table
    // contains, so such a name finds nothing.
    const QByteArray wanted = name.toLatin1();
    return enumTable<CorvaneChangeType>().find(
        [&wanted](const auto &row) { return wanted == row.info.serverName; });
}

std::optional<CorvaneChangeType> CorvaneChangeTypes::fromName(const QString &name)
{
    const QByteArray wanted = name.toLatin1();
    return enumTable<CorvaneChangeType>().find(
        [&wanted](const auto &row) { return wanted == row.info.storeName; });
}

const QList<CorvaneChangeType> &CorvaneChangeTypes::saveList()
{
    // Built on first use from the flags in the table; with the present rows it holds `id`,
    // `planner` and `chat`.
    static const QList<CorvaneChangeType> list = [] {
        QList<CorvaneChangeType> kinds;
        for (CorvaneChangeType type : enumTable<CorvaneChangeType>().all())
            if (saved(type))
                kinds.append(type);
        return kinds;
    }();
    return list;
}
