#pragma once

#include "framework/enum_table.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>
#include <QSharedPointer>

class CalendarEvent;

// Chooses the screen of one event and provides the event to every view below it: "Loading
// Event" while the event is fetched, the memo page for a memo (also a done one), the meeting
// page for a meeting, and the page of the event's raw data for any other type. The choice is
// made again whenever the event notifies; the shown screen stays while the choice holds.
class CalendarEventScreen : public WatchingWidget
{
    Q_OBJECT
public:
    enum class Kind { loading, memo, meeting, general };

    explicit CalendarEventScreen(QSharedPointer<CalendarEvent> event, QWidget *parent = nullptr);

    static Kind kindOf(const CalendarEvent &event);
    const QSharedPointer<CalendarEvent> &calendarEvent() const { return m_event; }
    Kind kind() const { return m_kind; }
    QWidget *shown() const { return m_shown; }

protected:
    void refresh() override;

private:
    QSharedPointer<CalendarEvent> m_event;
    Kind m_kind = Kind::loading;
    QPointer<QWidget> m_shown;
};

const EnumTable<CalendarEventScreen::Kind> &enumTableOf(CalendarEventScreen::Kind);
