#pragma once

#include "utils/corvane/actor.h"
#include "widgets/event_theme.h"
#include "widgets/view/watching_widget.h"

#include <QList>

class StyledText;

// The Attendees section of a meeting page while it is not edited: its title, then the actors in
// the order given (the event's sorted attendees: larger involvement first), each as its picture
// and name, under a heading of its involvement wherever the involvement changes.
class MeetingAttendees : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int indent = 16;

    MeetingAttendees(QList<Actor> actors, EventTheme theme, QWidget *parent = nullptr);

    const QList<Actor> &actors() const { return m_actors; }
    // The involvement headings shown, in order.
    QList<StyledText *> headings() const { return m_headings; }

    // The title of an attendees section, shown and edited.
    static StyledText *sectionTitle(const EventTheme &theme);
    // An actor's picture and name, in the style the page's theme gives the actor's answer.
    static QWidget *avatarName(const Actor &actor, const EventTheme &theme);

protected:
    void refresh() override;

private:
    QList<Actor> m_actors;
    EventTheme m_theme;
    QList<StyledText *> m_headings;
};
