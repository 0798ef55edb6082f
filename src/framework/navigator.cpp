#include "framework/navigator.h"

namespace {

Navigator *&installedNavigator()
{
    static Navigator *navigator = nullptr;
    return navigator;
}

} // namespace

Navigator *Navigator::instance()
{
    return installedNavigator();
}

void Navigator::setInstance(Navigator *navigator)
{
    installedNavigator() = navigator;
}
