#include "framework/navigator.h"

namespace {

Navigator *&installed()
{
    static Navigator *navigator = nullptr;
    return navigator;
}

} // namespace

Navigator *Navigator::instance()
{
    return installed();
}

void Navigator::setInstance(Navigator *navigator)
{
    installed() = navigator;
}
