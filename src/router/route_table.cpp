/*
 * Turns a path into a chain of matches by walking the route table depth first. The path is split
 * into segments once; each level takes some from the front and hands the rest to its children, and
 * the next sibling is tried when they cannot take them all. Each match points into the table it
 * was made from, so that table must outlive the match and stay unchanged.
 */
#include "router/route_table.h"

#include <QStringList>
#include <QUrl>

namespace {

// Empty parts are dropped, so "/" has no segments and "/a//b/" gives the same ones as "/a/b".
QStringList routeSegments(const QString &path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Matches the pattern's segments at the start of `segments`; fills `params`.
bool routeTakes(const QStringList &pattern, const QStringList &segments, qsizetype from,
                QMap<QString, QString> &params)
{
    if (segments.size() - from < pattern.size())
        return false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QString &part = pattern[i];
        const QString &segment = segments[from + i];
        // A parameter takes whatever segment stands in its place and decodes it, so "b%20c"
        // becomes "b c"; fixed parts are compared with the segment as written, still encoded.
        if (part.startsWith(QLatin1Char(':')))
            params.insert(part.mid(1), QUrl::fromPercentEncoding(segment.toUtf8()));
        else if (part != segment)
            return false;
    }
    return true;
}

std::optional<QString> routeParam(const QMap<QString, QString> &params, const char *name)
{
    const auto it = params.find(QLatin1String(name));
    return it == params.end() ? std::nullopt : std::optional(*it);
}

std::optional<RouteMatch> routeMatchIn(const QList<RouteEntry> &table, const QStringList &segments,
                                       qsizetype from, const QString &parentPath)
{
    for (const RouteEntry &entry : table) {
        // Fresh for each entry, since a pattern that fails halfway may already have stored
        // parameters.
        QMap<QString, QString> params;
        const QStringList pattern = routeSegments(entry.path);
        if (!routeTakes(pattern, segments, from, params))
            continue;
        const qsizetype rest = from + pattern.size();
        QString path = parentPath;
        for (qsizetype i = from; i < rest; ++i)
            path += QLatin1Char('/') + segments[i];
        RouteMatch match;
        match.entry = &entry;
        match.route.name = entry.name;
        // Only the stored path becomes "/"; children are handed the empty one, so "x" below the
        // root gives "/x" and not "//x".
        match.route.path = path.isEmpty() ? QStringLiteral("/") : path;
        match.route.params = params;
        match.route.args = RouteTable::argsFromParams(entry.name, params);
        if (rest < segments.size()) {
            auto child = routeMatchIn(entry.children, segments, rest, path);
            if (!child)
                continue;
            match.children << *child;
        }
        return match;
    }
    return std::nullopt;
}

} // namespace

std::optional<RouteMatch> RouteTable::match(const QList<RouteEntry> &table, const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return routeMatchIn(table, routeSegments(path), 0, QString());
}

// The names compared here must equal those in the table; a route not listed gets the empty record
// even when its pattern has parameters.
RouteArgs RouteTable::argsFromParams(const QString &routeName, const QMap<QString, QString> &params)
{
    if (routeName == QLatin1String("EventPage"))
        return EventPageArgs{routeParam(params, "id"), std::nullopt};
    if (routeName == QLatin1String("EventChatRoute"))
        return EventChatRouteArgs{routeParam(params, "id"), std::nullopt};
    if (routeName == QLatin1String("ChatChannelRoute"))
        return ChatChannelRouteArgs{routeParam(params, "type"), routeParam(params, "id"),
                                    routeParam(params, "uid"), std::nullopt};
    if (routeName == QLatin1String("SettingsPageRoute"))
        return SettingsPageRouteArgs{routeParam(params, "page"), std::nullopt};
    if (routeName == QLatin1String("ToolboxPageRoute"))
        return ToolboxPageRouteArgs{routeParam(params, "page"), std::nullopt};
    return std::monostate{};
}
