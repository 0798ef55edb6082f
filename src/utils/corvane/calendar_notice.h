#pragma once

#include "framework/enum_table.h"

#include <QString>

class CalendarEvent;

// A change of the person's to a calendar event, as a notice names it when it did not stay.
enum class CalendarChange { saved, created, deleted, answered };

struct CalendarChangeInfo
{
    // The notice's lead with the event's title (%1, in quotes) and its kind (%2).
    QString named;
    // The lead for an event without a title, with its kind (%1).
    QString unnamed;
};

const EnumTable<CalendarChange, CalendarChangeInfo> &enumTableOf(CalendarChange);

// What a notice says first of a change to a calendar event that did not stay ("Could not save
// the change to “Planning”"), naming the event as the person knows it: a memo by its first line
// of text, a meeting by its summary. `NotTakenChanges` adds the reason.
namespace CalendarNotice {

// How much of a long title a notice shows.
inline constexpr qsizetype titleChars = 40;

QString what(const CalendarEvent &event, CalendarChange change);
// Several answers to invitations that did not stay for one reason ("Accept all").
QString answers(qsizetype count);
// The event's title as a notice shows it; empty for an event without one.
QString title(const CalendarEvent &event);

} // namespace CalendarNotice
