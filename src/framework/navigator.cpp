#include "framework/navigator.h"

#include "framework/completer.h"

namespace {

Navigator *&installedNavigator()
{
    static Navigator *navigator = nullptr;
    return navigator;
}

Completer<void> &navigatorReady()
{
    static Completer<void> ready;
    return ready;
}

} // namespace

Navigator *Navigator::instance()
{
    return installedNavigator();
}

void Navigator::setInstance(Navigator *navigator)
{
    installedNavigator() = navigator;
    if (navigator)
        navigatorReady().complete();
}

QFuture<void> Navigator::ready()
{
    return navigatorReady().future();
}
