#include "utils/version_check_status.h"

QString versionCheckStatusText(VersionCheckStatus status)
{
    const char *name = "unknown";
    switch (status) {
    case VersionCheckStatus::unknown:
        break;
    case VersionCheckStatus::checking:
        name = "checking";
        break;
    case VersionCheckStatus::noNetwork:
        name = "noNetwork";
        break;
    case VersionCheckStatus::found:
        name = "found";
        break;
    case VersionCheckStatus::update:
        name = "update";
        break;
    case VersionCheckStatus::force:
        name = "force";
        break;
    case VersionCheckStatus::failed:
        name = "failed";
        break;
    }
    return QStringLiteral("VersionCheckStatus.") + QLatin1String(name);
}

QString flavorText(Flavor flavor)
{
    Q_UNUSED(flavor);
    return QStringLiteral("Flavor.production");
}
