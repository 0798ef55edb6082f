/*
 * Turns a calendar filter and a holder of flags into a separate record, so a later change in the
 * holder does not alter a record already handed out.
 */
#include "utils/settings/event_card_settings.h"

#include "utils/settings/event_settings_data.h"

EventSettingsData EventCardSettings::filtered(CalendarFilterType filter,
                                              const EventCardSettings &holder)
{
    switch (filter) {
    case CalendarFilterType::all:
        return EventSettingsData::allOn();
    case CalendarFilterType::next:
        return EventSettingsData::copyWith(holder, true, true);
    case CalendarFilterType::custom:
        break;
    }
    return EventSettingsData::copyWith(holder);
}
