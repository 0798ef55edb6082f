#pragma once

#include "framework/route.h"

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

// The page map: the page each route name shows, built from what its route carries. A screen
// that joins the client adds its route name here.
namespace AppPages {

using PageBuilder = std::function<QWidget *(const Route &route)>;

QHash<QString, PageBuilder> pageMap();

// The page of a route the map has no page for: framed, titled with the route's name, with a
// way back.
QWidget *notBuiltPage(const Route &route);

} // namespace AppPages
