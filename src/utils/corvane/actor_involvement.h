#pragma once

#include "framework/enum_table.h"

#include <QString>

// The part a person plays in an event; the server sends the value.
enum class ActorInvolvement {
    view = 0,
    watch = 10,
    coordinator = 25,
    optional = 50,
    required = 75,
    head = 100,
    error = -1,
    unknown = -2,
};

struct ActorInvolvementInfo
{
    // Also the heading of each group in an event's attendee list.
    const char *label;
    bool takesPart;
    bool mayEdit;
    bool isInvalid;
};

const EnumTable<ActorInvolvement, ActorInvolvementInfo> &enumTableOf(ActorInvolvement);

namespace ActorInvolvements {

int value(ActorInvolvement involvement);
QString label(ActorInvolvement involvement);
bool takesPart(ActorInvolvement involvement);
bool mayEdit(ActorInvolvement involvement);
bool isInvalid(ActorInvolvement involvement);

// The member of that value; `unknown` for any other number.
ActorInvolvement fromValue(qint64 value);

} // namespace ActorInvolvements
