/*
 * Packs a notification tap into one JSON object.
 */
#include "utils/platform/notification_platform.h"

Json NotificationAction::toMap() const
{
    Json map = Json::object();
    map["id"] = id;
    map["actionId"] = toStd(actionId);
    map["payload"] = payload;
    return map;
}
