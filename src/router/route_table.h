#pragma once

#include "framework/route.h"

#include <QList>
#include <QString>

#include <optional>

class RouteGuard;

// One entry of the route table: a path pattern (":name" segments are parameters), the route's
// name, the guards it passes in order, and its child routes, whose paths continue the parent's.
struct RouteEntry
{
    QString path;
    QString name;
    QList<RouteGuard *> guards;
    QList<RouteEntry> children;
};

// A path matched against the table: the entry, the route value (name, path, parameters and the
// argument record) and the matched child, if any.
struct RouteMatch
{
    const RouteEntry *entry = nullptr;
    Route route;
    QList<RouteMatch> children;
};

namespace RouteTable {

// The first entry whose pattern takes the whole path (a parent whose own pattern leaves
// segments over matches only when one of its children takes them); none when nothing does.
std::optional<RouteMatch> match(const QList<RouteEntry> &table, const QString &path);

// The argument record of a route reached by path, made from its parameters (a missing
// parameter gives an absent value); none for routes without arguments.
RouteArgs argsFromParams(const QString &routeName, const QMap<QString, QString> &params);

} // namespace RouteTable
