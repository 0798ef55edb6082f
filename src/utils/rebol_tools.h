#pragma once

#include "utils/extensions/json.h"

#include <QString>

// Writes command arguments in the server's bracketed block notation.
//
// Text values are always quoted and caret-escaped, so no outside text can change the shape of
// an argument list. Keys of maps written in the object form are words of this code's own
// making; a key that is not a plain word is refused rather than written unquoted.
namespace RebolTools {

// The inside of one argument block (the block without its outer brackets): the empty text
// for null, the object form for a marked map, otherwise the flattened list of a map's keys
// and values (or a list's elements). Throws std::invalid_argument for any other value.
QString toArgs(const Json &value);

// One value in block notation.
QString toRebol(const Json &value);

// `toRebol(toArray(value, 500000))`.
QString toPairs(const Json &value);

// A map flattened to the list of its keys and values, nested unmarked maps flattened while
// `depth` lasts; a list is copied and a marked map ("#object!": true) comes back unchanged.
// Throws std::invalid_argument for a value that is neither a list nor a map.
Json toArray(const Json &value, int depth);

} // namespace RebolTools
