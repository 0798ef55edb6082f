#pragma once

#include <QString>

class CalendarEvent;
class QWidget;

// Tells the person when a change of a meeting or memo did not stay: the service refused it or
// it did not reach the service (`CalendarEvent::saveSignals()`). A short notice at the bottom
// of the window names the meeting or memo ("Could not save the change to “Steel supplier
// call”"), also when the page the change was made on has closed meanwhile ("Done").
class NotSavedNotices
{
public:
    // How much of a long title a notice shows.
    static constexpr qsizetype titleChars = 40;

    // Shows the notices in `window` for as long as it lives.
    static void install(QWidget *window);
    // The notice for `event`, whose change (or `creation`) did not stay.
    static QString text(const CalendarEvent &event, bool creation);
};
