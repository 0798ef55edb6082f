/*
 * Builds an input decoration in which only the hint text is set.
 */
#include "widgets/general/input_decoration_ex.h"

namespace InputDecorationEx {

InputDecoration hintNoBorder()
{
    InputDecoration decoration;
    decoration.hintText = QStringLiteral("Your memo here");
    return decoration;
}

} // namespace InputDecorationEx
