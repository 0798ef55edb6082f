#pragma once

#include <QDateTime>
#include <QSharedPointer>
#include <QString>

class CalendarEvent;
class PageController;

// New memos and meetings from the calendar page's "Add to Calendar" menu.
namespace CalendarCreate {

constexpr int durationMinutes = 15;

// Where a new event starts: `now` moved to its quarter-hour mark, on the date of the page shown
// (the position cut to a whole day number), or on `now`'s own date when no page is shown yet.
QDateTime newStartTime(const PageController &pages, const QDateTime &now);

// A new event of `eventType` ("memo" or "meeting") that exists only in the client: not public,
// starting at `newStartTime`, 15 minutes long, in the project of the project filter when it
// holds one. Its page opens ("/event/<temporary id>"), which creates it on the server.
QSharedPointer<CalendarEvent> createEvent(const PageController &pages, const QString &eventType,
                                          const QDateTime &now);

} // namespace CalendarCreate
