#pragma once

#include "framework/navigator.h"

// Records every navigation request; installs itself for its lifetime.
class RecordingNavigator : public Navigator
{
public:
    RecordingNavigator() { Navigator::setInstance(this); }
    ~RecordingNavigator() override
    {
        if (Navigator::instance() == this)
            Navigator::setInstance(nullptr);
    }

    void replaceAll(const QList<Route> &routes) override { replaced.append(routes); }
    void push(const Route &route) override { pushed.append(route); }

    // One entry per replaceAll call: the routes it was given.
    QList<QList<Route>> replaced;
    // Every pushed route, in order.
    QList<Route> pushed;
};
