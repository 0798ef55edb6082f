/*
 * Lets a signed-in user's navigation through; otherwise queues the sign-in route on the router and
 * drops the current navigation.
 */
#include "router/auth_guard.h"

#include "router/app_router.h"
#include "utils/corvane/corvane.h"

AuthGuard::AuthGuard(Corvane *client) : m_client(client) {}

bool AuthGuard::canNavigate(const RouteMatch &, AppRouter &router)
{
    if (m_client && m_client->isSignedIn())
        return true;
    router.replace(LoginRoute());
    return false;
}
