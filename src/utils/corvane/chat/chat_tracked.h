#pragma once

#include "framework/enum_table.h"

// The question state of a chat message: no question, a question of the signed-in user, or a
// question of another person.
enum class ChatTracked { none, byMe, byOther };

const EnumTable<ChatTracked> &enumTableOf(ChatTracked);
