#include "utils/corvane/link_type.h"

namespace {

struct LinkTypeInfo
{
    LinkType type;
    const char *text;
    const char *label;
    IconRef icon;
};

IconRef services(const char *member)
{
    return {QStringLiteral("IconsServices"), QLatin1String(member)};
}
IconRef widgets(const char *member)
{
    return {QStringLiteral("IconsWidgets"), QLatin1String(member)};
}
IconRef large(const char *member)
{
    return {QStringLiteral("IconsLarge"), QLatin1String(member)};
}

const std::vector<LinkTypeInfo> &linkTypeInfos()
{
    static const std::vector<LinkTypeInfo> table{
        {LinkType::task, "task", "Task", services("tasks")},
        {LinkType::project, "project", "Project", widgets("project")},
        {LinkType::persona, "persona", "Persona", services("private")},
        {LinkType::projectpersona, "projectpersona", "Project persona", services("private")},
        {LinkType::user, "user", "User", services("private")},
        {LinkType::revision, "revision", "Revision", large("events")},
        {LinkType::tasklog, "tasklog", "Task Log", services("tasks")},
        {LinkType::chat, "chat", "Chat", services("chat")},
        {LinkType::planner, "planner", "Calendar", services("calendar")},
        {LinkType::sharedfile, "sharedfile", "File", services("files")},
        {LinkType::vwiki, "vwiki", "Wiki", services("wikis")},
        {LinkType::system, "system", "System", large("appPicker")},
        {LinkType::vault, "vault", "Vault", large("atSign")},
        {LinkType::admin, "admin", "Admin", large("atSign")},
        {LinkType::event, "event", "Event", widgets("calendarEvent")},
        {LinkType::engine, "engine", "Engine", services("forms")},
        {LinkType::tablerecord, "tablerecord", "Table record", services("forms")},
        {LinkType::table, "table", "Table", services("forms")},
        {LinkType::systemnote, "systemnote", "Note", services("scratchpad")},
        {LinkType::groupchat, "groupchat", "Group Chat", services("chat")},
        {LinkType::email, "email", "Email", services("email")},
        {LinkType::syndication, "syndication", "Syndication", services("share")},
        {LinkType::chatchange, "chatchange", "Chat change", services("chat")},
        {LinkType::feed, "feed", "Feed", services("share")},
    };
    return table;
}

const LinkTypeInfo &info(LinkType type)
{
    return linkTypeInfos()[static_cast<size_t>(static_cast<int>(type) - 1)];
}

} // namespace

namespace LinkTypes {

const QList<LinkType> &all()
{
    static const QList<LinkType> members = [] {
        QList<LinkType> list;
        for (const auto &entry : linkTypeInfos())
            list.append(entry.type);
        return list;
    }();
    return members;
}

int value(LinkType type)
{
    return static_cast<int>(type);
}
QString text(LinkType type)
{
    return QLatin1String(info(type).text);
}
QString label(LinkType type)
{
    return QLatin1String(info(type).label);
}
QString toString(LinkType type)
{
    return QStringLiteral("LinkType.") + text(type);
}
IconRef icon(LinkType type)
{
    return info(type).icon;
}

IconRef chatIcon(LinkType type)
{
    return type == LinkType::project ? services("chat") : icon(type);
}

const std::vector<std::optional<LinkType>> &valueMap()
{
    static const std::vector<std::optional<LinkType>> map = [] {
        std::vector<std::optional<LinkType>> list(linkTypeInfos().size() + 1);
        for (const auto &entry : linkTypeInfos())
            list[static_cast<size_t>(value(entry.type))] = entry.type;
        return list;
    }();
    return map;
}

const QHash<QString, LinkType> &stringMap()
{
    static const QHash<QString, LinkType> map = [] {
        QHash<QString, LinkType> hash;
        for (const auto &entry : linkTypeInfos())
            hash.insert(QLatin1String(entry.text), entry.type);
        return hash;
    }();
    return map;
}

std::optional<LinkType> fromValue(qint64 number)
{
    const auto &map = valueMap();
    if (number < 1 || number >= static_cast<qint64>(map.size()))
        return std::nullopt;
    return map[static_cast<size_t>(number)];
}

std::optional<LinkType> fromValue(const Json &value)
{
    if (value.is_number_integer())
        return value.is_number_unsigned() && value.get<quint64>() > quint64(INT64_MAX)
                   ? std::nullopt
                   : fromValue(value.get<qint64>());
    if (value.is_string()) {
        bool ok = false;
        const qint64 number = fromStd(value.get<std::string>()).trimmed().toLongLong(&ok);
        return ok ? fromValue(number) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<LinkType> fromString(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const auto found = stringMap().constFind(*text);
    return found == stringMap().constEnd() ? std::nullopt : std::optional(*found);
}

std::optional<LinkType> fromAnything(const Json &value)
{
    if (auto type = fromValue(value))
        return type;
    if (value.is_string())
        return fromString(fromStd(value.get<std::string>()));
    return std::nullopt;
}

} // namespace LinkTypes
