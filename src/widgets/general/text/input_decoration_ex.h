#pragma once

#include "widgets/view/input_decoration.h"

namespace InputDecorationEx {

// The hint "Your memo here" and no border in any state: the memo editor's input.
InputDecoration hintNoBorder();

} // namespace InputDecorationEx
