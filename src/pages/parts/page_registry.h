#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// What the page route of a registered entry comes down to here: the builder of the entry's
// page, asked with the view that will hold the page.
struct RegisteredPageRoute
{
    std::function<QWidget *(QWidget *context)> builder;
};

// A process-wide registry of pages by route, the spine of the settings list and the developer
// toolbox: every entry in the order registered, and a map from route to entry in which a later
// entry with the same route replaces the earlier one (the list keeps both). `Entry` answers its
// route with `route()`. The registry lives for the process; the lists that show it empty and
// fill it anew each time they open.
template <typename Entry> class PageRegistry
{
public:
    static PageRegistry &instance()
    {
        static PageRegistry registry;
        return registry;
    }

    void add(const std::shared_ptr<Entry> &entry)
    {
        m_list.append(entry);
        m_map.insert(entry->route(), entry);
    }

    // Every entry in the order registered.
    const QList<std::shared_ptr<Entry>> &list() const { return m_list; }
    // The entry registered last under `route` (exact, case-sensitive), or none.
    std::shared_ptr<Entry> find(const QString &route) const { return m_map.value(route); }
    bool isEmpty() const { return m_map.isEmpty(); }

    void clear()
    {
        m_list.clear();
        m_map.clear();
    }

private:
    QList<std::shared_ptr<Entry>> m_list;
    QHash<QString, std::shared_ptr<Entry>> m_map;
};

namespace PageRegistries {

// The route of an entry that names none: its name in lower case with every blank replaced by
// "_" ("Log Table" -> "log_table").
QString defaultRoute(const QString &name);

} // namespace PageRegistries
