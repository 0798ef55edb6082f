/*
 * Holds the process's one navigator and its ready signal as two separate states: installing or
 * replacing a navigator does not mark it ready.
 */
#include "framework/navigator.h"

#include "framework/completer.h"
#include "framework/seam.h"

namespace {

Seam<Navigator> &navigatorSeam()
{
    // No default factory is given, so instance() answers null until setInstance() supplies a
    // navigator.
    static Seam<Navigator> seam;
    return seam;
}

Completer<void> &navigatorReady()
{
    static Completer<void> ready;
    return ready;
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

void Navigator::markReady()
{
    navigatorReady().complete();
}

bool Navigator::isReady()
{
    return navigatorReady().future().isFinished();
}

QFuture<void> Navigator::ready()
{
    return navigatorReady().future();
}
