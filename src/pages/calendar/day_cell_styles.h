#pragma once

#include "widgets/color_role.h"

#include <optional>

// The four looks of a cell of the calendar's day strip.
enum class DayCellState { normal, today, normalSelected, todaySelected };

// One line round a cell's box: its colour role (none: no line) and width.
struct DayCellLine
{
    std::optional<ColorRole> color;
    double width = 0;
};

// A cell's look: the fill and ring of the whole cell (outer) and the ring round the day of
// the month (inner), both with corner radius 40, and the colours of its weekday and number.
// The roles carry the light and the dark colour.
struct DayCellStyle
{
    std::optional<ColorRole> outerFill;
    DayCellLine outer;
    DayCellLine inner;
    ColorRole weekday = ColorRole::calendarCellWeekday;
    ColorRole number = ColorRole::calendarCellNumber;
};

namespace DayCellStyles {

constexpr double radius = 40;

DayCellState state(bool today, bool selected);
const DayCellStyle &of(DayCellState state);

} // namespace DayCellStyles
