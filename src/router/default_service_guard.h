#pragma once

#include "router/route_guard.h"

#include <QPointer>

class Services;
class Settings;

// Keeps a section in the path of "/": a child route that names a section makes it the current
// one; "/" alone goes to "/" followed by the stored current section (the calendar when none is
// stored or the stored name is no section).
class DefaultServiceGuard : public RouteGuard
{
public:
    DefaultServiceGuard(Settings *settings, Services *services);
    bool canNavigate(const RouteMatch &target, AppRouter &router) override;

private:
    QPointer<Settings> m_settings;
    QPointer<Services> m_services;
};
