/*
 * Keeps the toolbox's entries in one shared `PageRegistry`, which the static methods fill, query
 * and empty. `listed` filters by `isListed`, while `find` does not, so a hidden entry is still
 * found by its route.
 */
#include "pages/toolbox/registry/toolbox_data.h"

namespace {

PageRegistry<ToolboxData> &toolboxRegistry()
{
    return PageRegistry<ToolboxData>::instance();
}

} // namespace

// The order of the members matters: `m_route` may be derived from `m_name`, since `name` is
// already moved from, and `options` is moved only after its route was read.
ToolboxData::ToolboxData(QString name, RouteBuilder routeBuilder, Options options)
    : m_name(std::move(name)),
      m_route(options.route.value_or(PageRegistries::defaultRoute(m_name))),
      m_routeBuilder(std::move(routeBuilder)), m_options(std::move(options))
{}

std::shared_ptr<ToolboxData> ToolboxData::create(const QString &name, RouteBuilder routeBuilder,
                                                 Options options)
{
    // The constructor is private, so `std::make_shared` could not call it.
    std::shared_ptr<ToolboxData> entry(
        new ToolboxData(name, std::move(routeBuilder), std::move(options)));
    toolboxRegistry().add(entry);
    return entry;
}

bool ToolboxData::isListed() const
{
    // A hidden entry is settled here, without calling its test.
    if (m_options.hide)
        return false;
    return !m_options.shouldShow || m_options.shouldShow();
}

ToolboxData::PageBuilder ToolboxData::getBuilder(QWidget *context) const
{
    // Calling an empty `std::function` would throw; the caller gets an empty builder instead and
    // must test for it.
    if (!m_routeBuilder)
        return {};
    return m_routeBuilder(context).builder;
}

QList<std::shared_ptr<ToolboxData>> ToolboxData::list()
{
    return toolboxRegistry().list();
}

QList<std::shared_ptr<ToolboxData>> ToolboxData::listed()
{
    QList<std::shared_ptr<ToolboxData>> shown;
    for (const auto &entry : toolboxRegistry().list()) {
        if (entry->isListed())
            shown.append(entry);
    }
    return shown;
}

std::shared_ptr<ToolboxData> ToolboxData::find(const QString &route)
{
    return toolboxRegistry().find(route);
}

bool ToolboxData::isEmpty()
{
    return toolboxRegistry().isEmpty();
}

void ToolboxData::clear()
{
    toolboxRegistry().clear();
}
