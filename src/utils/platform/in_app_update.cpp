/*
 * Names the update states in tables and provides the desktop's update service, which reports no
 * store and fails every other request. The service in force sits behind one process-wide seam, so
 * callers reach the desktop's or a replacement in the same way.
 */
#include "utils/platform/in_app_update.h"

#include "framework/seam.h"
#include "utils/platform/platform_error.h"

// Overloaded on the enum type alone; the argument's value is not read. The table is built on the
// first call and the reference stays valid for the process.
const EnumTable<UpdateAvailability> &enumTableOf(UpdateAvailability)
{
    static const EnumTable<UpdateAvailability> table(
        "UpdateAvailability", {
                                  {UpdateAvailability::unknown, "unknown"},
                                  {UpdateAvailability::updateNotAvailable, "updateNotAvailable"},
                                  {UpdateAvailability::updateAvailable, "updateAvailable"},
                                  {UpdateAvailability::developerTriggeredUpdateInProgress,
                                   "developerTriggeredUpdateInProgress"},
                              });
    return table;
}

// Works like the overload above; a new status needs its own row here as well as its enumerator.
const EnumTable<InstallStatus> &enumTableOf(InstallStatus)
{
    static const EnumTable<InstallStatus> table("InstallStatus",
                                                {
                                                    {InstallStatus::unknown, "unknown"},
                                                    {InstallStatus::pending, "pending"},
                                                    {InstallStatus::downloading, "downloading"},
                                                    {InstallStatus::installing, "installing"},
                                                    {InstallStatus::installed, "installed"},
                                                    {InstallStatus::failed, "failed"},
                                                    {InstallStatus::canceled, "canceled"},
                                                    {InstallStatus::downloaded, "downloaded"},
                                                });
    return table;
}

namespace {

// Coroutines, so that the failure reaches the caller where it awaits the answer.
class DesktopInAppUpdate : public InAppUpdate
{
public:
    // The one call that succeeds here, so asking it first tells a caller whether the others can
    // work.
    QCoro::Task<bool> installedFromStore() override { co_return false; }
    QCoro::Task<AppUpdateInfo> checkForUpdate() override
    {
        // Ends the coroutine with the error; the `co_return` below is never reached and only makes
        // this a coroutine, so no default `AppUpdateInfo` reaches a caller as if it were an
        // answer.
        throw PlatformError(unavailable);
        co_return AppUpdateInfo{};
    }
    QCoro::Task<> performImmediateUpdate() override
    {
        throw PlatformError(unavailable);
        co_return;
    }
    QCoro::Task<> startFlexibleUpdate() override
    {
        throw PlatformError(unavailable);
        co_return;
    }
    QCoro::Task<> completeFlexibleUpdate() override
    {
        throw PlatformError(unavailable);
        co_return;
    }
};

Seam<InAppUpdate> &inAppUpdateSeam()
{
    static Seam<InAppUpdate> seam([] { return std::make_shared<DesktopInAppUpdate>(); });
    return seam;
}

} // namespace

// The returned pointer shares ownership, so a service already obtained stays alive while its
// holder uses it, even after `setInstance`.
std::shared_ptr<InAppUpdate> InAppUpdate::instance()
{
    return inAppUpdateSeam().get();
}

void InAppUpdate::setInstance(std::shared_ptr<InAppUpdate> update)
{
    inAppUpdateSeam().set(std::move(update));
}
