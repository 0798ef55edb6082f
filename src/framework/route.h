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
