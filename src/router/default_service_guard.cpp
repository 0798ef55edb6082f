/*
 * Takes the section from the first matched child and makes it current; without one, it has the
 * router go to a path that names one and drops this navigation.
 */
#include "router/default_service_guard.h"

#include "router/app_router.h"
#include "utils/corvane/services/services.h"
#include "utils/settings/settings.h"

DefaultServiceGuard::DefaultServiceGuard(Settings *settings, Services *services)
    : m_settings(settings), m_services(services)
{}

bool DefaultServiceGuard::canNavigate(const RouteMatch &target, AppRouter &router)
{
    if (!target.children.isEmpty() && target.children.first().entry) {
        const QString name = target.children.first().entry->path;
        // The child's pattern is looked up here, so a child that names no section is redirected
        // just like a bare "/".
        if (const auto section = enumTable<ServiceType>().fromName(name)) {
            if (m_services)
                m_services->setCurrent(*section);
            return true;
        }
    }
    const ServiceType current = m_settings ? m_settings->currentService() : ServiceType::calendar;
    router.replacePath(QLatin1Char('/') + enumName(current));
    return false;
}
