/*
 * Builds flag records, either from a constant with everything on or by asking another holder for
 * its flags one at a time. The resulting record keeps its own values and no link to the holder.
 */
#include "utils/settings/event_settings_data.h"

const EventSettingsData &EventSettingsData::allOn()
{
    // The values are matched to the fields by position, and the last two are the hide flags. A
    // field added to Flags without a value here would keep its default of false.
    static const EventSettingsData all(
        Flags{true, true, true, true, true, true, true, true, true, true, true, true, true});
    return all;
}

EventSettingsData EventSettingsData::copyWith(const EventCardSettings &holder,
                                              std::optional<bool> hideDeclined,
                                              std::optional<bool> hideOthers)
{
    Flags flags;
    flags.showAllDayEvents = holder.showAllDayEvents();
    flags.showPassedToday = holder.showPassedToday();
    flags.showMemos = holder.showMemos();
    flags.showProject = holder.showProject();
    flags.showAttendees = holder.showAttendees();
    flags.showAttendeePictures = holder.showAttendeePictures();
    flags.showDuration = holder.showDuration();
    flags.showEntireAgenda = holder.showEntireAgenda();
    flags.showEntireMemo = holder.showEntireMemo();
    flags.showLocation = holder.showLocation();
    flags.showIconBar = holder.showIconBar();
    // An explicit false overrides the holder as well; only an absent argument falls back to it.
    flags.hideDeclined = hideDeclined.value_or(holder.hideDeclined());
    flags.hideOthers = hideOthers.value_or(holder.hideOthers());
    return EventSettingsData(flags);
}

bool EventSettingsData::isCalendarAll() const
{
    return m_flags == Flags{};
}
