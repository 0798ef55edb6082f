#pragma once

#include "framework/enum_table.h"

#include <QList>

// The kind of a person; the server and the stored record carry the position (0 to 8).
enum class PersonaType { unknown, standard, agent, invite, left, declined, merged, deleted, email };

const EnumTable<PersonaType> &enumTableOf(PersonaType);

namespace PersonaTypes {

// The nine members in order; position n is the member of code n.
const QList<PersonaType> &valueMap();

int value(PersonaType type);

// The member at that position; `unknown` below 0 and above 8.
PersonaType fromValue(qint64 value);

} // namespace PersonaTypes
