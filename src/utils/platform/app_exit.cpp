/*
 * Turns a request to leave into a quit call queued on the application's event loop, behind one
 * process-wide instance that can be replaced.
 */
#include "utils/platform/app_exit.h"

#include "framework/seam.h"

#include <QCoreApplication>

namespace {

class QuitAppExit : public AppExit
{
public:
    // Queued, so the caller's continuation finishes before the loop ends.
    void exit() override
    {
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
};

// Built on first use, so static initialisation order does not matter.
Seam<AppExit> &appExitSeam()
{
    static Seam<AppExit> seam([] { return std::make_shared<QuitAppExit>(); });
    return seam;
}

} // namespace

std::shared_ptr<AppExit> AppExit::instance()
{
    return appExitSeam().get();
}

void AppExit::setInstance(std::shared_ptr<AppExit> exit)
{
    appExitSeam().set(std::move(exit));
}
