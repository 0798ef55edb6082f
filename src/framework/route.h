#pragma once

#include "framework/route_args.h"

#include <QMap>
#include <QString>

// A route named by value: the model asks for navigation without including view code; the
// shell's router turns the value into its page. `path` is the route's path with its
// parameters filled in; `params` holds those parameters by name. Query parameters and the
// fragment are always empty here (the client's routes use neither).
struct Route
{
    QString name;
    QString path;
    QMap<QString, QString> params;
    RouteArgs args;
    QMap<QString, QString> queryParams;
    QString fragment;

    friend bool operator==(const Route &, const Route &) = default;
};

// "/": the services page.
struct ServicesRoute : Route
{
    ServicesRoute() : Route{QStringLiteral("ServicesRoute"), QStringLiteral("/"), {}, {}, {}, {}} {}
};

// The sign-in page, "/login"; it has no parameters.
struct LoginRoute : Route
{
    LoginRoute() : Route{QStringLiteral("LoginRoute"), QStringLiteral("/login"), {}, {}, {}, {}} {}
};

// The sign-out page, "/sign_out".
struct SignOutRoute : Route
{
    SignOutRoute()
        : Route{QStringLiteral("SignOutRoute"), QStringLiteral("/sign_out"), {}, {}, {}, {}}
    {}
};

// An event's page, "/event/:id".
struct EventPage : Route
{
    explicit EventPage(const QString &id);
};

// The invitations waiting for the user's answer, "/invites".
struct InvitesRoute : Route
{
    InvitesRoute()
        : Route{QStringLiteral("InvitesPages"), QStringLiteral("/invites"), {}, {}, {}, {}}
    {}
};

// An event's chat, "/event/:id/chat".
struct EventChatRoute : Route
{
    explicit EventChatRoute(const QString &id);
};

// A chat channel's page, "/chat/:type/:id/:uid": the link id, the link type's number and the
// channel uid, all as texts.
struct ChatChannelRoute : Route
{
    ChatChannelRoute(const QString &id, const QString &type, const QString &uid);
};

// The developer toolbox's list, "/toolbox".
struct ToolboxRoute : Route
{
    ToolboxRoute()
        : Route{QStringLiteral("ToolboxRoute"), QStringLiteral("/toolbox"), {}, {}, {}, {}}
    {}
};

// One tool of the toolbox, "/toolbox/:page", by the route it registered.
struct ToolboxPageRoute : Route
{
    explicit ToolboxPageRoute(const QString &page);
};
