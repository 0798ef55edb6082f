#pragma once

#include "router/route_guard.h"

#include <QPointer>

class Corvane;

// Keeps signed-out users on the sign-in route: a guarded navigation proceeds only while the
// client holds a signed-in user; otherwise the top route is replaced by the sign-in route.
class AuthGuard : public RouteGuard
{
public:
    explicit AuthGuard(Corvane *client);
    bool canNavigate(const RouteMatch &target, AppRouter &router) override;

private:
    // A client that has gone counts as signed out.
    QPointer<Corvane> m_client;
};
