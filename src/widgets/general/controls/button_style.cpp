/*
 * Finds the greatest lift among a button's four states.
 */
#include "widgets/general/controls/button_style.h"

#include <algorithm>

double ButtonStyle::maxElevation() const
{
    return std::max({elevation, hoverElevation, pressedElevation, disabledElevation});
}
