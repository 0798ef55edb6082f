#include "pages/calendar/day_cell_styles.h"

#include <array>

namespace DayCellStyles {

DayCellState state(bool today, bool selected)
{
    if (today)
        return selected ? DayCellState::todaySelected : DayCellState::today;
    return selected ? DayCellState::normalSelected : DayCellState::normal;
}

const DayCellStyle &of(DayCellState state)
{
    // Indexed by the state's value, in its order.
    static const std::array<DayCellStyle, 4> styles = {{
        // normal: a thin ring round the number only.
        {std::nullopt, {}, {ColorRole::calendarCellRing, 1}},
        // today: an orange ring round the cell.
        {std::nullopt, {ColorRole::calendarTodayRing, 1}, {}},
        // the chosen day: magenta.
        {ColorRole::calendarChosenFill,
         {ColorRole::calendarChosen, 3},
         {},
         ColorRole::calendarChosenCellWeekday,
         ColorRole::calendarChosenCellNumber},
        // today chosen: orange.
        {ColorRole::calendarChosenTodayFill,
         {ColorRole::calendarToday, 3},
         {},
         ColorRole::calendarChosenCellWeekday,
         ColorRole::calendarChosenCellNumber},
    }};
    return styles[std::size_t(state)];
}

} // namespace DayCellStyles
