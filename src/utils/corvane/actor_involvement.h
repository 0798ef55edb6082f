#pragma once

#include <QList>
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

namespace ActorInvolvements {

// Every member in declaration order.
const QList<ActorInvolvement> &all();

int value(ActorInvolvement involvement);
// The member's name.
QString code(ActorInvolvement involvement);
// Also the heading of each group in an event's attendee list.
QString label(ActorInvolvement involvement);
bool takesPart(ActorInvolvement involvement);
bool mayEdit(ActorInvolvement involvement);
bool isInvalid(ActorInvolvement involvement);
// "ActorInvolvement.<name>".
QString toString(ActorInvolvement involvement);

// The member of that value; `unknown` for any other number.
ActorInvolvement fromValue(qint64 value);

} // namespace ActorInvolvements
