/*
 * Joins an actor's persona with the event theme's style for the actor's state, read once at
 * construction.
 */
#include "widgets/calendar/cards/actor_name.h"

#include "utils/corvane/actor.h"
#include "utils/corvane/persona.h"
#include "widgets/event_theme.h"

ActorName::ActorName(const Actor &actor, const EventTheme &theme, QWidget *parent)
    : PersonaName(actor.persona(), theme.stateStyle(actor.state()), false, parent)
{
    setObjectName(QStringLiteral("actorName"));
}
