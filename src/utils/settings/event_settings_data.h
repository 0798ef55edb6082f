/*
 * Holds the calendar display flags as plain values behind the same interface that the live
 * preferences implement. Code that takes an EventCardSettings can therefore work from a frozen
 * record or from the store without knowing which. Records are built from a Flags value or through
 * the static factories, and are compared by value.
 */
#pragma once

#include "utils/settings/event_card_settings.h"

#include <optional>

// An immutable record of the thirteen calendar display flags.
class EventSettingsData final : public EventCardSettings
{
public:
    // A plain aggregate, so it can be filled field by field or by position; reordering the fields
    // changes what a positional list means.
    struct Flags
    {
        bool showAllDayEvents = false;
        bool showPassedToday = false;
        bool showMemos = false;
        bool showProject = false;
        bool showAttendees = false;
        bool showAttendeePictures = false;
        bool showDuration = false;
        bool showEntireAgenda = false;
        bool showEntireMemo = false;
        bool showLocation = false;
        bool showIconBar = false;
        bool hideDeclined = false;
        bool hideOthers = false;
        // The defaulted comparison covers each field, so an added flag joins it without further
        // work.
        bool operator==(const Flags &) const = default;
    };

    // A default record has its flags off, so isCalendarAll() is true for it.
    EventSettingsData() = default;
    explicit EventSettingsData(const Flags &flags) : m_flags(flags) {}

    // The record with all thirteen flags on.
    static const EventSettingsData &allOn();

    // The holder's flags, with the two hide flags taken from the arguments when given.
    static EventSettingsData copyWith(const EventCardSettings &holder,
                                      std::optional<bool> hideDeclined = std::nullopt,
                                      std::optional<bool> hideOthers = std::nullopt);

    // True when all thirteen flags are off.
    bool isCalendarAll() const;

    // The reference points into this record and must not outlive it.
    const Flags &flags() const { return m_flags; }
    bool operator==(const EventSettingsData &other) const { return m_flags == other.m_flags; }

    // These overrides let a record itself be the holder passed to copyWith or filtered.
    bool showPassedToday() const override { return m_flags.showPassedToday; }
    bool showMemos() const override { return m_flags.showMemos; }
    bool showAllDayEvents() const override { return m_flags.showAllDayEvents; }
    bool showProject() const override { return m_flags.showProject; }
    bool showAttendees() const override { return m_flags.showAttendees; }
    bool showAttendeePictures() const override { return m_flags.showAttendeePictures; }
    bool showDuration() const override { return m_flags.showDuration; }
    bool showEntireAgenda() const override { return m_flags.showEntireAgenda; }
    bool showEntireMemo() const override { return m_flags.showEntireMemo; }
    bool showLocation() const override { return m_flags.showLocation; }
    bool showIconBar() const override { return m_flags.showIconBar; }
    bool hideDeclined() const override { return m_flags.hideDeclined; }
    bool hideOthers() const override { return m_flags.hideOthers; }

private:
    Flags m_flags;
};
