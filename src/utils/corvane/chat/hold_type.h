#pragma once

#include "framework/enum_table.h"
#include "framework/icon_ref.h"
#include "utils/extensions/json.h"

#include <QList>
#include <QString>

#include <optional>

// The hold (priority) state of a chat message. The member's value is the number the server
// exchanges for it ("hold" of a message, "st" of "chat.holdMessage"); the table keeps the
// order in which the states are offered: cold, simmer, warm, hot.
enum class HoldType { cold = 0, hot = 1, warm = 2, simmer = 3 };

struct HoldTypeInfo
{
    QString label;
    IconRef icon;
};

const EnumTable<HoldType, HoldTypeInfo> &enumTableOf(HoldType);

namespace HoldTypes {

// The value exchanged with the server.
int st(HoldType hold);
QString label(HoldType hold);
// The state's icon; the full-screen icon for a state without one.
IconRef icon(HoldType hold);

// Four entries, entry n the member whose value is n.
const QList<HoldType> &valueMap();

// An integer, or a text holding one, from 0 to 3 gives that member; null, any other number
// or any other kind of value gives `cold`. A text that is not a whole number throws
// AnswerError (the server sends digits or nothing).
HoldType fromValue(const Json &value);

} // namespace HoldTypes
