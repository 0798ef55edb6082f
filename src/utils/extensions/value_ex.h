#pragma once

#include "utils/extensions/json.h"

// Comparisons and truth of the dynamic values of server records.

// Lists equal element by element in order, maps entry by entry by key (in any order), other
// values by equality (1 and 1.0 are equal).
bool deepEq(const Json &a, const Json &b);

// False for null, a number equal to 0, the empty text and false; true for everything else,
// the texts "0" and "false" included.
bool toBoolean(const Json &value);
