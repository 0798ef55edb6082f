/*
 * Builds a decoration that sets the hint and leaves the rest at its defaults.
 */
#include "widgets/general/text/input_decoration_ex.h"

namespace InputDecorationEx {

InputDecoration hintNoBorder()
{
    InputDecoration decoration;
    decoration.hintText = QStringLiteral("Your memo here");
    return decoration;
}

} // namespace InputDecorationEx
