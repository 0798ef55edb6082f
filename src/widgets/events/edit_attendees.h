#pragma once

#include "framework/lifeline.h"
#include "utils/corvane/actor.h"
#include "widgets/event_theme.h"
#include "widgets/view/watching_widget.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QSharedPointer>

#include <functional>

class CalendarEvent;
class DropDown;
class QGridLayout;
class RaisedButton;

// The Attendees section of a meeting page while it is edited: "Add more " (the person picker)
// and "Email " (an invitation by address), then a row per attendee with its picture and name, a
// chooser of its involvement and a red button that removes it (none on the user's own row, so
// nobody removes themself).
//
// The editor works on the page's list itself (`actors` is the very object the page saves when
// editing ends), so a changed involvement reaches the page without a word; a change of the list's
// length, or a new list from the picker, is reported through `onChanged`, after which the page
// keeps the list it is given and hands it back with `setActors`. Nothing is sent from here.
class EditAttendees : public WatchingWidget
{
    Q_OBJECT
public:
    using ActorList = QSharedPointer<QList<Actor>>;
    using OnChanged = std::function<void(ActorList actors)>;

    static constexpr int itemHeight = 48;
    static constexpr int removeSize = 24;
    static constexpr int removeCross = 12;
    static constexpr int cellGap = 12;

    // The chooser's involvements, in its order.
    static const QList<ActorInvolvement> &involvements();

    EditAttendees(ActorList actors, EventTheme theme, OnChanged onChanged, QString meid,
                  QSharedPointer<CalendarEvent> event, QWidget *parent = nullptr);

    const ActorList &actors() const { return m_actors; }
    // The page's list after a change it was told of.
    void setActors(ActorList actors);

    // What the controls do.
    void chooseInvolvement(int row, ActorInvolvement involvement);
    void remove(int row);
    QCoro::Task<> addMore();
    QCoro::Task<> addByEmail();

    RaisedButton *addMoreButton() const { return m_addMore; }
    RaisedButton *emailButton() const { return m_email; }
    // The chooser of the row at `row`.
    DropDown *involvementChooser(int row) const;
    // The remove button of the row at `row`; null on the user's own row.
    QWidget *removeButton(int row) const;

protected:
    void refresh() override;

private:
    void rebuildTable();

    ActorList m_actors;
    EventTheme m_theme;
    OnChanged m_onChanged;
    QString m_meid;
    QSharedPointer<CalendarEvent> m_event;
    RaisedButton *m_addMore;
    RaisedButton *m_email;
    QWidget *m_table;
    QGridLayout *m_grid = nullptr;
    QList<DropDown *> m_choosers;
    QList<QWidget *> m_removers;
    // The colours the rows were made in.
    QPair<QColor, QColor> m_tableColors;
    Lifeline m_lifeline; // last: ends before the other members go
};
