/*
 * Keeps the settings entries in the process-wide `PageRegistry` for `SettingData`, to which the
 * static methods here pass their calls. `create` builds an entry and adds it at once, so that
 * `all` and `find` can return it.
 */
#include "pages/settings/setting_data.h"

#include "pages/parts/page_registry.h"

namespace {

PageRegistry<SettingData> &settingRegistry()
{
    return PageRegistry<SettingData>::instance();
}

} // namespace

SettingData::SettingData(QString name, Options options)
    : m_name(std::move(name)), m_route(options.route.value_or(defaultRoute(m_name))),
      m_options(std::move(options))
{}

std::shared_ptr<SettingData> SettingData::create(const QString &name, Options options)
{
    // `std::make_shared` could not reach the private constructor.
    std::shared_ptr<SettingData> entry(new SettingData(name, std::move(options)));
    settingRegistry().add(entry);
    return entry;
}

QString SettingData::defaultRoute(const QString &name)
{
    return PageRegistries::defaultRoute(name);
}

std::function<QWidget *(QWidget *context)> SettingData::getBuilder(QWidget *context) const
{
    if (!m_options.pageRoute)
        return {};
    return m_options.pageRoute(context).builder;
}

QList<std::shared_ptr<SettingData>> SettingData::all()
{
    return settingRegistry().list();
}

std::shared_ptr<SettingData> SettingData::find(const QString &route)
{
    return settingRegistry().find(route);
}

bool SettingData::isEmpty()
{
    return settingRegistry().isEmpty();
}

void SettingData::clear()
{
    settingRegistry().clear();
}
