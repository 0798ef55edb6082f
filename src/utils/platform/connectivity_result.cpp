#include "utils/platform/connectivity_result.h"

QString connectivityResultText(ConnectivityResult result)
{
    const char *name = "other";
    switch (result) {
    case ConnectivityResult::bluetooth:
        name = "bluetooth";
        break;
    case ConnectivityResult::wifi:
        name = "wifi";
        break;
    case ConnectivityResult::ethernet:
        name = "ethernet";
        break;
    case ConnectivityResult::mobile:
        name = "mobile";
        break;
    case ConnectivityResult::none:
        name = "none";
        break;
    case ConnectivityResult::vpn:
        name = "vpn";
        break;
    case ConnectivityResult::other:
        break;
    }
    return QStringLiteral("ConnectivityResult.") + QLatin1String(name);
}
