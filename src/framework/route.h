#pragma once

#include <QMap>
#include <QString>

// A route named by value: the model asks for navigation without including view code; the
// shell's router turns the value into its page.
struct Route
{
    QString name;
    QString path;
    QMap<QString, QString> params;

    friend bool operator==(const Route &, const Route &) = default;
};

// The sign-in page, "/login"; it has no parameters.
struct LoginRoute : Route
{
    LoginRoute() : Route{QStringLiteral("LoginRoute"), QStringLiteral("/login"), {}} {}
};

// The page of a calendar event, "/event/<id>".
struct EventPage : Route
{
    explicit EventPage(const QString &id)
        : Route{QStringLiteral("EventPage"),
                QStringLiteral("/event/") + id,
                {{QStringLiteral("id"), id}}}
    {}
};

// The chat page of a calendar event, "/event/<id>/chat".
struct EventChatRoute : Route
{
    explicit EventChatRoute(const QString &id)
        : Route{QStringLiteral("EventChatRoute"),
                QStringLiteral("/event/") + id + QStringLiteral("/chat"),
                {{QStringLiteral("id"), id}}}
    {}
};

// The page of a chat channel, "/chat/<link type>/<link id>/<uid>": the kind's value, the
// identifier of the object the channel belongs to and the channel's uid, all as text.
struct ChatChannelRoute : Route
{
    ChatChannelRoute(const QString &linktype, const QString &id, const QString &uid)
        : Route{QStringLiteral("ChatChannelRoute"),
                QStringLiteral("/chat/%1/%2/%3").arg(linktype, id, uid),
                {{QStringLiteral("linktype"), linktype},
                 {QStringLiteral("id"), id},
                 {QStringLiteral("uid"), uid}}}
    {}
};
