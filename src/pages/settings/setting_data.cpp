#include "pages/settings/setting_data.h"

#include <QHash>

namespace {

struct SettingRegistry
{
    QList<std::shared_ptr<SettingData>> list;
    QHash<QString, std::shared_ptr<SettingData>> map;
};

SettingRegistry &settingRegistry()
{
    static SettingRegistry registry;
    return registry;
}

} // namespace

SettingData::SettingData(QString name, Options options)
    : m_name(std::move(name)), m_route(options.route.value_or(defaultRoute(m_name))),
      m_options(std::move(options))
{}

std::shared_ptr<SettingData> SettingData::create(const QString &name, Options options)
{
    std::shared_ptr<SettingData> entry(new SettingData(name, std::move(options)));
    SettingRegistry &registry = settingRegistry();
    registry.list.append(entry);
    registry.map.insert(entry->route(), entry);
    return entry;
}

QString SettingData::defaultRoute(const QString &name)
{
    return name.toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
}

std::function<QWidget *(QWidget *context)> SettingData::getBuilder(QWidget *context) const
{
    if (!m_options.pageRoute)
        return {};
    return m_options.pageRoute(context).builder;
}

QList<std::shared_ptr<SettingData>> SettingData::all()
{
    return settingRegistry().list;
}

std::shared_ptr<SettingData> SettingData::find(const QString &route)
{
    return settingRegistry().map.value(route);
}

bool SettingData::isEmpty()
{
    return settingRegistry().map.isEmpty();
}

void SettingData::clear()
{
    settingRegistry().list.clear();
    settingRegistry().map.clear();
}
