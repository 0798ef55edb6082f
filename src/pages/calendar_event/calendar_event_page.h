#pragma once

#include <QSharedPointer>
#include <QString>
#include <QWidget>

class CalendarEvent;
class CalendarEventScreen;

// The page of the route "/event/:id": the screen of the shared event of that identifier (made,
// not yet loaded, when unknown). An event that nobody has loaded yet (not a new local one) is
// fetched once, so a link from elsewhere opens a filled page.
class CalendarEventPage : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarEventPage(const QString &id, QWidget *parent = nullptr);

    const QSharedPointer<CalendarEvent> &calendarEvent() const { return m_event; }
    CalendarEventScreen *screen() const { return m_screen; }

private:
    QSharedPointer<CalendarEvent> m_event;
    CalendarEventScreen *m_screen;
};
