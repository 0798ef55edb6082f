#pragma once

class PreferenceStore;

// Operations added to the preference store.
namespace SharedPreferencesEx {

// The toolbox's notification-timer switch: true is stored under
// "tools_notifications_timer_on", false removes the key so that an absent key means false.
void setBoolWithDefault(PreferenceStore &store, bool value);

} // namespace SharedPreferencesEx
