#pragma once

class AppRouter;
struct RouteMatch;

// A check the router runs before it enters a route: it lets the navigation proceed, or drops it
// and asks the router for another one (which the router queues and runs after this one).
class RouteGuard
{
public:
    virtual ~RouteGuard() = default;
    // True: enter `target`. False: the navigation is dropped.
    virtual bool canNavigate(const RouteMatch &target, AppRouter &router) = 0;
};
