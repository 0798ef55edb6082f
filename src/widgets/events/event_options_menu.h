#pragma once

#include "widgets/general/menu/right_menu.h"

#include <QPointer>
#include <QSharedPointer>

class CalendarEvent;
class VersionLine;

// The side drawer of an event page, 200 wide, shared by the meeting's and the memo's: under
// "Settings" the duration (which opens the duration dialog), "All day" and "Public"; under
// "Actions" "Delete" (for those who may edit), "Permalink" (the web-link dialog, once the event
// exists on the server); the client's version at the foot. It reads the `CalendarEvent`
// provided above it and follows it. Only those who may edit the event change anything: the other
// rows show their values, check rows at half strength.
//
// Entries that open a dialog close the drawer first (`closeRequested`); "Delete" asks, then
// leaves the page and deletes the event without waiting (a refused deletion says so).
class EventOptionsMenu : public RightMenu
{
    Q_OBJECT
public:
    static constexpr double drawerWidth = 200;

    // The event provided above the drawer; none before it is placed.
    CalendarEvent *calendarEvent() const;
    // "Duration " and the event's length (all-day: whole days).
    static QString durationText(const CalendarEvent &event);

    VersionLine *versionLine() const { return m_version; }
    // The row that shows `label` ("Delete", "Permalink", "All day", "Duration " ...); null when
    // the drawer has none.
    QWidget *row(const QString &label) const;

    // What the entries do.
    void openDuration();
    void askDelete();
    void openPermalink();

Q_SIGNALS:
    // The drawer is to close (its host closes it).
    void closeRequested();

protected:
    explicit EventOptionsMenu(bool memo, QWidget *parent = nullptr);

    // The rows of the menu, after the shared ones of each group.
    virtual QList<QWidget *> extraSettings(CalendarEvent &event);
    virtual QList<QWidget *> extraActions(CalendarEvent &event);

    QSharedPointer<CalendarEvent> sharedEvent() const;
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> build();
    void placeVersionLine();

    bool m_memo;
    QPointer<CalendarEvent> m_watched;
    VersionLine *m_version;
};
