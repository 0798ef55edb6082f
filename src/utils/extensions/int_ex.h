#pragma once

#include "utils/extensions/json.h"

#include <optional>

namespace IntEx {

// The integer of a server value that may arrive as a number or as text: integers as they are,
// other numbers and numeric text ("12.7", "0x1F", "1e3") cut toward zero. No value for null,
// non-numeric text, numbers that are not finite or do not fit in 64 bits, and for booleans,
// lists and maps (their text never reads as a number).
std::optional<qint64> safeParse(const Json &value);

} // namespace IntEx
