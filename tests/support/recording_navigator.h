#pragma once

#include "framework/navigator.h"

#include <memory>

// Records every navigation request.
class RecordingNavigator : public Navigator
{
public:
    void replaceAll(const QList<Route> &routes) override { replaced.append(routes); }
    void push(const Route &route) override
    {
        pushed.append(route);
        current = route.path;
    }
    void navigate(const Route &route) override
    {
        navigated.append(route);
        current = route.path;
    }
    void replace(const Route &route) override
    {
        replacedTop.append(route);
        current = route.path;
    }
    // The path of the last pushed or replacing route (or one a test sets), as a router shows it.
    QString currentPath() const override { return current; }
    bool canPop() const override { return !pushed.isEmpty(); }
    void pop() override { ++pops; }

    // One entry per replaceAll call: the routes it was given.
    QList<QList<Route>> replaced;
    // Every pushed route, in order.
    QList<Route> pushed;
    // Every route asked for with `navigate`, in order.
    QList<Route> navigated;
    // Every route that replaced the top one, in order.
    QList<Route> replacedTop;
    QString current;
    // How many times `pop` was asked for.
    int pops = 0;

    // Installs a fresh navigator as the process-wide one, ready, and answers it.
    static std::shared_ptr<RecordingNavigator> install()
    {
        auto navigator = std::make_shared<RecordingNavigator>();
        Navigator::setInstance(navigator);
        // As the shell does once its first frame is painted.
        Navigator::markReady();
        return navigator;
    }
};
