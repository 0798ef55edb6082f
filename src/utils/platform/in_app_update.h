#pragma once

#include "framework/enum_table.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Whether the store has a newer version of the application.
enum class UpdateAvailability {
    unknown,
    updateNotAvailable,
    updateAvailable,
    developerTriggeredUpdateInProgress
};
const EnumTable<UpdateAvailability> &enumTableOf(UpdateAvailability);

// Where the store's install of an update stands.
enum class InstallStatus {
    unknown,
    pending,
    downloading,
    installing,
    installed,
    failed,
    canceled,
    downloaded
};
const EnumTable<InstallStatus> &enumTableOf(InstallStatus);

// The store's answer to a check for an update.
struct AppUpdateInfo
{
    UpdateAvailability updateAvailability = UpdateAvailability::unknown;
    bool immediateUpdateAllowed = false;
    QList<int> immediateAllowedPreconditions;
    bool flexibleUpdateAllowed = false;
    QList<int> flexibleAllowedPreconditions;
    std::optional<int> availableVersionCode;
    InstallStatus installStatus = InstallStatus::unknown;
    QString packageName;
    std::optional<int> clientVersionStalenessDays;
    int updatePriority = 0;
};

// The in-app update service of the store the application was installed from: check for an
// update, update at once, or download in the background (a flexible update) and install when
// asked. The desktop build is installed from no store: `installedFromStore` answers false and
// every other call fails with "In-app updates are not available on this platform".
class InAppUpdate
{
public:
    static constexpr const char *unavailable = "In-app updates are not available on this platform";

    virtual ~InAppUpdate() = default;

    virtual QCoro::Task<bool> installedFromStore() = 0;
    virtual QCoro::Task<AppUpdateInfo> checkForUpdate() = 0;
    virtual QCoro::Task<> performImmediateUpdate() = 0;
    virtual QCoro::Task<> startFlexibleUpdate() = 0;
    virtual QCoro::Task<> completeFlexibleUpdate() = 0;

    // The installed service (see framework/seam.h); an empty pointer restores the desktop's.
    static std::shared_ptr<InAppUpdate> instance();
    static void setInstance(std::shared_ptr<InAppUpdate> update);
};
