#include "utils/corvane/services/services.h"

#include "utils/settings/settings.h"

#include <memory>

namespace {

std::unique_ptr<Services> &sharedServices()
{
    static std::unique_ptr<Services> services;
    return services;
}

} // namespace

Services &Services::instance()
{
    auto &services = sharedServices();
    if (!services)
        services = std::make_unique<Services>(Settings::instance());
    return *services;
}

void Services::resetInstance()
{
    sharedServices().reset();
}

Services::Services(Settings &settings, QObject *parent) : QObject(parent), m_settings(settings) {}

ServiceType Services::current() const
{
    if (!m_current)
        m_current = m_settings.currentService();
    return *m_current;
}

void Services::setCurrent(ServiceType service)
{
    if (service == current())
        return;
    m_current = service;
    m_settings.setCurrentService(service);
    m_showServices = false;
    Q_EMIT changed();
}

void Services::setShowServices(bool show)
{
    if (show == m_showServices)
        return;
    m_showServices = show;
    Q_EMIT changed();
}
