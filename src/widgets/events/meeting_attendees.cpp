/*
 * Builds a column of a title and indented rows once, in the constructor, from the actors in the
 * order given; nothing here adds or removes rows later. The constructor keeps its headings in a
 * list, and refresh() walks that list to recolour them from the current theme. The title and the
 * single row come from static functions that need no instance.
 */
#include "widgets/events/meeting_attendees.h"

#include "utils/corvane/actor_involvement.h"
#include "widgets/calendar/cards/actor_avatar_name.h"
#include "widgets/color_role.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

MeetingAttendees::MeetingAttendees(QList<Actor> actors, EventTheme theme, QWidget *parent)
    : WatchingWidget(parent), m_actors(std::move(actors)), m_theme(std::move(theme))
{
    setObjectName(QStringLiteral("Attendees"));
    setAccessibleName(QStringLiteral("Attendees"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(sectionTitle(m_theme));
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(indent, 0, 0, 0);
    rows->setSpacing(0);
    std::optional<ActorInvolvement> previous;
    for (const Actor &actor : m_actors) {
        // Compares with the actor before only, so the list must come grouped: involvements A, A,
        // B, A would give three headings, A twice. `previous` starts empty, which differs from any
        // value, so the first actor gets a heading too.
        if (actor.involvement() != previous) {
            const QString label = ActorInvolvements::label(actor.involvement());
            auto *heading = new StyledText(label);
            heading->setObjectName(QStringLiteral("involvementHeading"));
            heading->setAccessibleName(label);
            m_headings << heading;
            rows->addWidget(heading);
            previous = actor.involvement();
        }
        rows->addWidget(avatarName(actor, m_theme), 0, Qt::AlignLeft);
    }
    // The headings and rows were made without a parent; adding their layout here makes them
    // children of this widget, which then deletes them.
    column->addLayout(rows);
}

StyledText *MeetingAttendees::sectionTitle(const EventTheme &theme)
{
    auto *title = new StyledText(QStringLiteral("Attendees"));
    title->setObjectName(QStringLiteral("sectionTitle"));
    title->setRole(TextRole::titleMedium);
    // Black bold in both modes: the section is a white card.
    title->setTextStyle(theme.titleStyle());
    title->setAccessibleName(QStringLiteral("Attendees"));
    return title;
}

QWidget *MeetingAttendees::avatarName(const Actor &actor, const EventTheme &theme)
{
    auto *row = new ActorAvatarName(actor, theme);
    row->setObjectName(QStringLiteral("attendee"));
    return row;
}

void MeetingAttendees::refresh()
{
    // The headings stand in the events' text colour, which is the same in both modes: the
    // section is a white card.
    const TextStyle black =
        TextStyle().withColor(CorvaneTheme::of(this).color(ColorRole::eventText));
    for (StyledText *heading : m_headings)
        heading->setTextStyle(black);
    WatchingWidget::refresh();
}
