/*
 * Keeps a single switch in the preference store, where off is represented by a missing key.
 */
#include "utils/settings/shared_preferences_ex.h"

#include "utils/settings/preference_store.h"

void SharedPreferencesEx::setBoolWithDefault(PreferenceStore &store, bool value)
{
    const QString key = QStringLiteral("tools_notifications_timer_on");
    if (value)
        store.setBool(key, true);
    else
        store.remove(key);
}
