#pragma once

#include "framework/enum_table.h"

#include <QString>

// How a person answered the invitation to an event; the server sends the value.
enum class ActorState {
    declined = 0,
    unknownMoved = 15,
    email = 20,
    unknown = 25,
    timeChange = 50,
    iffy = 75,
    attending = 100,
    error = -1,
};

struct ActorStateInfo
{
    const char *label;
    // Not answered yet: the event moved since the answer, the person was invited by e-mail, or
    // has not answered at all.
    bool awaitsAnswer;
    bool isInvalid;
};

const EnumTable<ActorState, ActorStateInfo> &enumTableOf(ActorState);

namespace ActorStates {

int value(ActorState state);
QString label(ActorState state);
bool awaitsAnswer(ActorState state);
bool isInvalid(ActorState state);

// The member of that value; `unknown` for any other number.
ActorState fromValue(qint64 value);

} // namespace ActorStates
