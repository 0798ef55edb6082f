#pragma once

#include "widgets/general/people/persona_name.h"

class Actor;
class EventTheme;

// An attendee's nickname in the event theme's style for the attendee's answer, or a small busy
// arc and " Loading..." while the person's details are on their way.
class ActorName : public PersonaName
{
    Q_OBJECT
public:
    ActorName(const Actor &actor, const EventTheme &theme, QWidget *parent = nullptr);
};
