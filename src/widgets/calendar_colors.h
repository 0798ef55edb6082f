#pragma once

#include <QColor>

namespace CalendarColors {

// The colour at alpha 0xE6 (90 %), red, green and blue kept: the left side of an event.
QColor leftSide(const QColor &color);

} // namespace CalendarColors
