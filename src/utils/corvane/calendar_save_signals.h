#pragma once

#include <QObject>
#include <QSharedPointer>

class CalendarEvent;

// What happens to the saves of calendar events as a whole (`CalendarEvent::saveSignals()`),
// wherever a save started (a page, a dialog, a menu, a card) and whether or not its page is
// still open: the view that tells the person connects with a context object.
class CalendarSaveSignals : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The service refused a change of `event` or the change did not reach it: the event shows
    // its earlier data again. `creation` for a new event that could not be created (it stays
    // new, and its page tries again when it closes). Not for a session that ended meanwhile.
    void notSaved(const QSharedPointer<CalendarEvent> &event, bool creation);
};
