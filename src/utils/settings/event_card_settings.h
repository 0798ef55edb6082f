#pragma once

#include "utils/settings/calendar_filter_type.h"

class EventSettingsData;

// The thirteen calendar display flags. The preferences answer them from the store, the record
// EventSettingsData from its fields.
class EventCardSettings
{
public:
    virtual ~EventCardSettings() = default;

    virtual bool showPassedToday() const = 0;
    virtual bool showMemos() const = 0;
    virtual bool showAllDayEvents() const = 0;
    virtual bool showProject() const = 0;
    virtual bool showAttendees() const = 0;
    virtual bool showAttendeePictures() const = 0;
    virtual bool showDuration() const = 0;
    virtual bool showEntireAgenda() const = 0;
    virtual bool showEntireMemo() const = 0;
    virtual bool showLocation() const = 0;
    virtual bool showIconBar() const = 0;
    virtual bool hideDeclined() const = 0;
    virtual bool hideOthers() const = 0;

    // The flags an event card follows under `filter`: everything on for all; the holder's
    // flags with both hide flags on for next; the holder's flags for custom.
    static EventSettingsData filtered(CalendarFilterType filter, const EventCardSettings &holder);
};
