#pragma once

#include "utils/extensions/json.h"

#include <QString>

namespace MapEx {

// The map as JSON text, indented by two blanks per level. Text that is not valid UTF-8 is
// written with replacement characters rather than failing; values kept as text
// (`JsonKeptText`) as the JSON they are.
QString encoded(const Json &map);

} // namespace MapEx
