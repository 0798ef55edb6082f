#pragma once

#include <QString>

#include <chrono>

class CalendarEvent;
class QWidget;

// Tells the person when a change did not stay: the service refused it or it did not reach the
// service. A short notice at the bottom of the window names the change and why
// (`NotTakenChanges`: "Could not save the change to “Steel supplier call”: the service could
// not be reached"), also when the page the change was made on has closed meanwhile ("Done").
// A meeting's or memo's save tells through `CalendarEvent::saveSignals()`, which names it here.
class NotSavedNotices
{
public:
    // How much of a long title a notice shows.
    static constexpr qsizetype titleChars = 40;

    // Shows the notices in `window` for as long as it lives.
    static void install(QWidget *window);
    // The notice for `event`, whose change (or `creation`) did not stay.
    static QString text(const CalendarEvent &event, bool creation);
    // How long a notice stays: it holds a whole sentence, read while the person looks back.
    static constexpr std::chrono::milliseconds shownFor{6000};
};
