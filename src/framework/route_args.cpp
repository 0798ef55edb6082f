/*
 * Writes argument records as text: each toString() lists its fields by hand for one shared
 * formatter, and routeArgsText() picks the record held by the variant. A field added to a record
 * shows up in the text only once it is added to its list here.
 */
#include "framework/route_args.h"

#include <QStringList>

#include <utility>

namespace {

QString routeArgValue(const std::optional<QString> &value)
{
    // A present but empty text stays empty, so it remains distinct from an absent one.
    return value ? *value : QStringLiteral("null");
}

// "<Name>{<field>: <value>, ...}"
QString routeArgsForm(const char *name,
                      std::initializer_list<std::pair<const char *, std::optional<QString>>> fields)
{
    QStringList parts;
    for (const auto &[field, value] : fields)
        parts << QLatin1String(field) + QLatin1String(": ") + routeArgValue(value);
    return QLatin1String(name) + QLatin1Char('{') + parts.join(QLatin1String(", ")) +
           QLatin1Char('}');
}

} // namespace

QString EventPageArgs::toString() const
{
    return routeArgsForm("EventPageArgs", {{"id", id}, {"key", key}});
}

QString EventChatRouteArgs::toString() const
{
    return routeArgsForm("EventChatRouteArgs", {{"id", id}, {"key", key}});
}

QString ChatChannelRouteArgs::toString() const
{
    return routeArgsForm("ChatChannelRouteArgs",
                         {{"type", type}, {"id", id}, {"uid", uid}, {"key", key}});
}

QString SettingsPageRouteArgs::toString() const
{
    return routeArgsForm("SettingsPageRouteArgs", {{"page", page}, {"key", key}});
}

QString ToolboxPageRouteArgs::toString() const
{
    return routeArgsForm("ToolboxPageRouteArgs", {{"page", page}, {"key", key}});
}

QString routeArgsText(const RouteArgs &args)
{
    return std::visit(
        [](const auto &record) -> QString {
            // std::monostate has no toString(), so its case must be dropped at compile time; a
            // plain if would not compile.
            if constexpr (std::is_same_v<std::decay_t<decltype(record)>, std::monostate>)
                return QString();
            else
                return record.toString();
        },
        args);
}
