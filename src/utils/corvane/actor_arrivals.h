#pragma once

#include "framework/lifeline.h"

#include <QSharedPointer>

class CalendarEvent;
class Persona;

// Tells calendar events when a person among their actors has arrived (the person's load in
// flight has ended), so that their views show the name and picture.
//
// A month of meetings waits for the same few people. Each person's load is awaited once for
// all the events that wait for it, not once per event: thousands of waits on one load (a
// future, a watcher and a detached task each) resumed together in one turn of the loop and
// held the window for as long as a dozen frames. When the person has arrived, the events that
// something shows are told one a turn (their views are built anew in the next turn), so the
// window paints between them however many wait; the others have nothing to hear, as a view
// made later reads the person as it is then.
class ActorArrivals
{
public:
    // `event` hears (its listeners are notified) once the load of `person` in flight has ended,
    // unless `alive` has ended by then. For a person that is loading.
    static void tell(const QSharedPointer<Persona> &person, CalendarEvent *event,
                     Lifeline::Guard alive);
};
