/*
 * Replaces the alpha of a copy, whatever alpha `color` had.
 */
#include "widgets/calendar_colors.h"

namespace CalendarColors {

QColor leftSide(const QColor &color)
{
    QColor side = color;
    side.setAlpha(0xE6);
    return side;
}

} // namespace CalendarColors
