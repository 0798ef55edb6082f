#pragma once

#include <QString>

#include <optional>
#include <variant>

// The argument records of the routes that take arguments. A value reached by a path that lacks
// it is absent; every record also carries an optional view key (absent by default). The text
// forms name the record and its fields, an absent value written as "null":
// "EventPageArgs{id: 12, key: null}".

struct EventPageArgs
{
    std::optional<QString> id;
    std::optional<QString> key;

    QString toString() const;
    friend bool operator==(const EventPageArgs &, const EventPageArgs &) = default;
};

struct EventChatRouteArgs
{
    std::optional<QString> id;
    std::optional<QString> key;

    QString toString() const;
    friend bool operator==(const EventChatRouteArgs &, const EventChatRouteArgs &) = default;
};

struct ChatChannelRouteArgs
{
    // The link type's number, the link id and the channel uid, as texts.
    std::optional<QString> type;
    std::optional<QString> id;
    std::optional<QString> uid;
    std::optional<QString> key;

    QString toString() const;
    friend bool operator==(const ChatChannelRouteArgs &, const ChatChannelRouteArgs &) = default;
};

struct SettingsPageRouteArgs
{
    std::optional<QString> page;
    std::optional<QString> key;

    QString toString() const;
    friend bool operator==(const SettingsPageRouteArgs &, const SettingsPageRouteArgs &) = default;
};

struct ToolboxPageRouteArgs
{
    std::optional<QString> page;
    std::optional<QString> key;

    QString toString() const;
    friend bool operator==(const ToolboxPageRouteArgs &, const ToolboxPageRouteArgs &) = default;
};

// The record of a route; none for the routes without arguments.
using RouteArgs = std::variant<std::monostate, EventPageArgs, EventChatRouteArgs,
                               ChatChannelRouteArgs, SettingsPageRouteArgs, ToolboxPageRouteArgs>;

// The text form of a record ("" for none).
QString routeArgsText(const RouteArgs &args);
