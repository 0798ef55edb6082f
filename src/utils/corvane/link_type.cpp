/*
 * Ties each kind of link to its name, label and icon in one table and answers the lookups from it.
 * Numbers, names and loose JSON values are first brought to a qint64 or a text and then looked up
 * there, so a new kind needs a row in the table as well as a place in the enum. The list by number
 * and the hash by name are derived from the same table on first use.
 */
#include "utils/corvane/link_type.h"

namespace {

IconRef linkIconOf(const char *set, const char *member)
{
    return {QLatin1String(set), QLatin1String(member)};
}

LinkTypeInfo linkInfo(const char *label, const char *set, const char *member)
{
    return {QLatin1String(label), linkIconOf(set, member)};
}

} // namespace

const EnumTable<LinkType, LinkTypeInfo> &enumTableOf(LinkType)
{
    using L = LinkType;
    const char *services = "IconsServices";
    const char *widgets = "IconsWidgets";
    const char *large = "IconsLarge";
    static const EnumTable<LinkType, LinkTypeInfo> table(
        "LinkType",
        {
            {L::task, "task", linkInfo("Task", services, "tasks")},
            {L::project, "project", linkInfo("Project", widgets, "project")},
            {L::persona, "persona", linkInfo("Persona", services, "private")},
            {L::projectpersona, "projectpersona", linkInfo("Project persona", services, "private")},
            {L::user, "user", linkInfo("User", services, "private")},
            {L::revision, "revision", linkInfo("Revision", large, "events")},
            {L::tasklog, "tasklog", linkInfo("Task Log", services, "tasks")},
            {L::chat, "chat", linkInfo("Chat", services, "chat")},
            {L::planner, "planner", linkInfo("Calendar", services, "calendar")},
            {L::sharedfile, "sharedfile", linkInfo("File", services, "files")},
            {L::vwiki, "vwiki", linkInfo("Wiki", services, "wikis")},
            {L::system, "system", linkInfo("System", large, "appPicker")},
            {L::vault, "vault", linkInfo("Vault", large, "atSign")},
            {L::admin, "admin", linkInfo("Admin", large, "atSign")},
            {L::event, "event", linkInfo("Event", widgets, "calendarEvent")},
            {L::engine, "engine", linkInfo("Engine", services, "forms")},
            {L::tablerecord, "tablerecord", linkInfo("Table record", services, "forms")},
            {L::table, "table", linkInfo("Table", services, "forms")},
            {L::systemnote, "systemnote", linkInfo("Note", services, "scratchpad")},
            {L::groupchat, "groupchat", linkInfo("Group Chat", services, "chat")},
            {L::email, "email", linkInfo("Email", services, "email")},
            {L::syndication, "syndication", linkInfo("Syndication", services, "share")},
            {L::chatchange, "chatchange", linkInfo("Chat change", services, "chat")},
            {L::feed, "feed", linkInfo("Feed", services, "share")},
        });
    return table;
}

namespace LinkTypes {

int value(LinkType type)
{
    return static_cast<int>(type);
}

QString label(LinkType type)
{
    return enumTable<LinkType>().info(type).label;
}

IconRef icon(LinkType type)
{
    return enumTable<LinkType>().info(type).icon;
}

IconRef chatIcon(LinkType type)
{
    return type == LinkType::project ? linkIconOf("IconsServices", "chat") : icon(type);
}

const std::vector<std::optional<LinkType>> &valueMap()
{
    // The lambda runs once, on the first call; later callers share the list, and the reference
    // stays valid while the process runs.
    static const std::vector<std::optional<LinkType>> map = [] {
        const auto &all = enumTable<LinkType>().all();
        // One slot more than there are kinds, so that a kind's number is its index: 24 rows give
        // 25 slots, and slot 0 stays empty. This needs numbers that run from 1 without gaps; a
        // 25th kind numbered 30 would be written past the end of 26 slots.
        std::vector<std::optional<LinkType>> list(size_t(all.size()) + 1);
        for (LinkType type : all)
            list[size_t(value(type))] = type;
        return list;
    }();
    return map;
}

const QHash<QString, LinkType> &stringMap()
{
    static const QHash<QString, LinkType> map = [] {
        QHash<QString, LinkType> hash;
        for (LinkType type : enumTable<LinkType>().all())
            hash.insert(enumName(type), type);
        return hash;
    }();
    return map;
}

std::optional<LinkType> fromValue(qint64 number)
{
    return enumTable<LinkType>().fromValue(number);
}

std::optional<LinkType> fromValue(const Json &value)
{
    // The range is checked before the conversion, because a large unsigned number would wrap:
    // 18446744073709551615 read as qint64 is -1. A number with a fraction part, even 3.0, is no
    // integer here and gives none.
    if (value.is_number_integer())
        return value.is_number_unsigned() && value.get<quint64>() > quint64(INT64_MAX)
                   ? std::nullopt
                   : fromValue(value.get<qint64>());
    if (value.is_string()) {
        bool ok = false;
        // The whole trimmed text must be a number: " 8 " gives chat, while "8a", "8.0" or a number
        // too large for qint64 leaves ok false and gives none.
        const qint64 number = fromStd(value.get<std::string>()).trimmed().toLongLong(&ok);
        return ok ? fromValue(number) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<LinkType> fromString(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return enumTable<LinkType>().fromName(*text);
}

std::optional<LinkType> fromAnything(const Json &value)
{
    // Numbers come first, so the texts "8" and "chat" both give chat. An integer that fits no kind
    // ends as none, since only a text is tried as a name.
    if (auto type = fromValue(value))
        return type;
    if (value.is_string())
        return fromString(fromStd(value.get<std::string>()));
    return std::nullopt;
}

} // namespace LinkTypes
