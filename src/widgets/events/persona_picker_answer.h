#pragma once

#include "utils/corvane/actor.h"

#include <QList>
#include <QMetaType>

// What the person picker answers after "OK": the chosen people as actors, in the order they
// were chosen (people who were attendees already keep their answer and part), and `ok`, which
// is always true; a cancelled or dismissed picker answers nothing at all.
struct PersonaPickerAnswer
{
    QList<Actor> actors;
    bool ok = true;
};

Q_DECLARE_METATYPE(PersonaPickerAnswer)
