#pragma once

#include "framework/route.h"

#include <QFuture>
#include <QList>

#include <memory>

// The application's root router as the model sees it. The shell installs its router; until
// then (and in a background worker) navigation requests go nowhere.
class Navigator
{
public:
    virtual ~Navigator() = default;

    // Replaces the whole route stack by the routes and shows the last one. Callers do not
    // wait for the navigation.
    virtual void replaceAll(const QList<Route> &routes) = 0;
    // Shows the route on top of the stack. Callers do not wait for the navigation.
    virtual void push(const Route &route) = 0;
    // Brings back the page of the route when one of the same path is open below (dropping the
    // pages above it), else pushes the route: a second tap on a link to an open page does not
    // stack a copy of it. Callers do not wait for the navigation.
    virtual void navigate(const Route &route) { push(route); }
    // Shows the route in place of the top one. Callers do not wait for the navigation.
    virtual void replace(const Route &route) = 0;
    // The path of the route shown; "" when none is known.
    virtual QString currentPath() const { return {}; }
    // Whether a route lies below the one shown, so that `pop` goes back to it.
    virtual bool canPop() const { return false; }
    // Goes back to the route below the one shown; nothing when there is none.
    virtual void pop() {}

    // The installed navigator, or none (see framework/seam.h for the rule of installing).
    static std::shared_ptr<Navigator> instance();
    static void setInstance(std::shared_ptr<Navigator> navigator);
    // Completes once per process, when the shell marks its navigator ready (after the root
    // view's first painted frame); later waits complete at once.
    static QFuture<void> ready();
    // The first call completes `ready`; later ones change nothing.
    static void markReady();
    static bool isReady();
};
