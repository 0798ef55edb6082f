#pragma once

#include "pages/parts/page_registry.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

using SettingPageRoute = RegisteredPageRoute;

// One entry of the settings registry: the name shown in the settings list and the route under
// which its page is found ("/settings/<route>"). Every entry made is registered: it is appended
// to the registration list and set in the map under its route (a later entry with the same route
// replaces the earlier one in the map; the list keeps both). The registry lives for the
// process; the settings list empties and fills it anew each time it opens.
class SettingData
{
public:
    using PageRoute = std::function<SettingPageRoute(QWidget *context)>;
    using WidgetBuilder = std::function<QWidget *(QWidget *context)>;

    struct Options
    {
        // Absent for an entry that is a web address.
        PageRoute pageRoute;
        // Default: the name in lower case with every blank replaced by "_".
        std::optional<QString> route;
        std::optional<QString> description;
        WidgetBuilder titleWidgetBuilder;
        WidgetBuilder descriptionWidgetBuilder;
    };

    // Makes an entry and registers it.
    static std::shared_ptr<SettingData> create(const QString &name, Options options = {});

    const QString &name() const { return m_name; }
    const QString &route() const { return m_route; }
    const PageRoute &pageRoute() const { return m_options.pageRoute; }
    const std::optional<QString> &description() const { return m_options.description; }
    const WidgetBuilder &titleWidgetBuilder() const { return m_options.titleWidgetBuilder; }
    const WidgetBuilder &descriptionWidgetBuilder() const
    {
        return m_options.descriptionWidgetBuilder;
    }

    // The builder of the entry's page; none for an entry without a page route.
    std::function<QWidget *(QWidget *context)> getBuilder(QWidget *context) const;

    // The route an entry of this name takes when it names none.
    static QString defaultRoute(const QString &name);

    // Every entry in the order made.
    static QList<std::shared_ptr<SettingData>> all();
    // The entry registered last under `route` (exact, case-sensitive), or none.
    static std::shared_ptr<SettingData> find(const QString &route);
    static bool isEmpty();
    // Empties the list and the map.
    static void clear();

private:
    SettingData(QString name, Options options);

    QString m_name;
    QString m_route;
    Options m_options;
};
