#pragma once

#include "pages/parts/page_registry.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

using ToolPageRoute = RegisteredPageRoute;

// What a toolbox entry is given besides its name and route builder.
struct ToolboxDataOptions
{
    // Registered and reachable by its route, but never listed.
    bool hide = false;
    // Default: the name in lower case with every blank replaced by "_".
    std::optional<QString> route;
    // When given, the entry is listed only while it answers true.
    std::function<bool()> shouldShow;
};

// One entry of the developer toolbox's registry: the name shown in the toolbox list, the route
// under which its page is found ("/toolbox/<route>") and whether the list offers it. Making an
// entry registers it: it is appended to the registration list and set in the map under its
// route (a later entry with the same route replaces the earlier one in the map; the list keeps
// both). Nothing else adds entries. The registry lives for the process; the toolbox list empties
// and fills it anew each time it opens (`ToolboxIndex::init`).
class ToolboxData
{
public:
    // Makes the tool's page route; the route's builder builds the tool's page.
    using RouteBuilder = std::function<ToolPageRoute(QWidget *context)>;
    using PageBuilder = std::function<QWidget *(QWidget *context)>;

    using Options = ToolboxDataOptions;

    // Makes an entry and registers it.
    static std::shared_ptr<ToolboxData> create(const QString &name, RouteBuilder routeBuilder,
                                               Options options = {});

    const QString &name() const { return m_name; }
    const QString &route() const { return m_route; }
    bool hide() const { return m_options.hide; }
    const std::function<bool()> &shouldShow() const { return m_options.shouldShow; }
    // Whether the list offers the entry now: not hidden, and its test (if any) answers true.
    bool isListed() const;

    // The builder of the tool's page, from the page route that `routeBuilder` makes for
    // `context`; the route itself is not pushed.
    PageBuilder getBuilder(QWidget *context) const;

    // Every entry in the order made (the private `_list` of the registry).
    static QList<std::shared_ptr<ToolboxData>> list();
    // The entries the list page shows, in order.
    static QList<std::shared_ptr<ToolboxData>> listed();
    // The entry registered last under `route` (exact, case-sensitive), or none.
    static std::shared_ptr<ToolboxData> find(const QString &route);
    static bool isEmpty();
    // Empties the list and the map.
    static void clear();

private:
    ToolboxData(QString name, RouteBuilder routeBuilder, Options options);

    QString m_name;
    QString m_route;
    RouteBuilder m_routeBuilder;
    Options m_options;
};
