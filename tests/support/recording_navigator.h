#pragma once

#include "framework/navigator.h"

#include <memory>

// Records every navigation request.
class RecordingNavigator : public Navigator
{
public:
    void replaceAll(const QList<Route> &routes) override { replaced.append(routes); }
    void push(const Route &route) override { pushed.append(route); }

    // One entry per replaceAll call: the routes it was given.
    QList<QList<Route>> replaced;
    // Every pushed route, in order.
    QList<Route> pushed;

    // Installs a fresh navigator as the process-wide one and answers it.
    static std::shared_ptr<RecordingNavigator> install()
    {
        auto navigator = std::make_shared<RecordingNavigator>();
        Navigator::setInstance(navigator);
        return navigator;
    }
};
