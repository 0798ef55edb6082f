#include "framework/navigator.h"

#include "framework/seam.h"

namespace {

Seam<Navigator> &navigatorSeam()
{
    static Seam<Navigator> seam;
    return seam;
}

} // namespace

std::shared_ptr<Navigator> Navigator::instance()
{
    return navigatorSeam().get();
}

void Navigator::setInstance(std::shared_ptr<Navigator> navigator)
{
    navigatorSeam().set(std::move(navigator));
}
