/*
 * Builds one month's page as pills in eight rows, weekday names in row 0 and 42 days below, then
 * styles it from a State. The month, week start and dates are fixed at construction; setState()
 * only restyles what stands, so another month or week start takes a new grid. Taps leave through
 * the two callbacks, and the chosen day changes only when setState() is called again.
 */
#include "widgets/general/chooser/day_grid.h"

#include "utils/extensions/date_time_ex.h"
#include "widgets/corvane_theme.h"

#include "widgets/general/chooser/chooser_label.h"
#include "widgets/general/controls/pill_box_radio.h"
#include "widgets/view/focus_trap.h"

#include <cmath>

namespace {

TextStyle dayGridHeaderStyle(const QColor &color)
{
    TextStyle style;
    style.fontSize = DayGrid::headerFontSize;
    style.fontWeight = 700;
    style.color = color;
    return style;
}

} // namespace

DayGrid::DayGrid(int month, double cell, double dayTextWidth, const State &state,
                 std::function<void(int)> onWeekday, std::function<void(QDate)> onDay,
                 QWidget *parent)
    : QWidget(parent), m_month(month), m_weekStart(state.weekStart)
{
    // The arrows walk the days as a calendar reads: past a week's end to the next week's
    // start, never out of the grid into the strips above it.
    FocusTrap::markArrowGroup(this);
    const QStringList names = DateTimeEx::abbrWeekdays(); // Sunday first
    auto place = [cell](QWidget *widget, int column, int row) {
        // Both edges are rounded from the fractional grid and the size is their difference, so
        // neighbours meet without gap or overlap. With a cell of 45.5, column 0 spans 0 to 46 and
        // column 1 spans 46 to 91.
        const int left = int(std::lround(column * cell));
        const int top = int(std::lround(row * cell));
        widget->setGeometry(left, top, int(std::lround((column + 1) * cell)) - left,
                            int(std::lround((row + 1) * cell)) - top);
    };
    for (int j = 0; j < 7; ++j) {
        const int weekday = weekdayAt(j, m_weekStart);
        // Coloured by `setState` below.
        auto *label = new ChooserLabel(names.value(weekday % 7), dayGridHeaderStyle(QColor()));

        m_headers.append(label);
        auto *pill = new PillBoxValue<int>(
            label, j,
            [onWeekday](const int &position) {
                if (onWeekday)
                    onWeekday(position);
            },
            this);
        place(pill, j, 0);
        label->setFixedSize(pill->size());
        // The names head the columns: a click picks that day of the week, the keyboard moves
        // among the days only (Tab would stop on seven more controls before the first day).
        pill->setFocusPolicy(Qt::NoFocus);
    }
    QDate day = firstShown(month, m_weekStart);
    for (int i = 0; i < 42; ++i, day = day.addDays(1)) {
        auto *dayCell = new DayCell(day, dayTextWidth);
        m_cells.append(dayCell);
        auto *pill = new PillBoxValue<QDate>(
            dayCell, day,
            [onDay](const QDate &date) {
                if (onDay)
                    onDay(date);
            },
            this);
        place(pill, i % 7, 1 + i / 7);
        dayCell->setFixedSize(pill->size());
        m_dayPills.append(pill);
    }
    setState(state);
}

QDate DayGrid::firstShown(int month, int weekStart)
{
    const QDate first = IntEx::fromIntMonth(month).date();
    // Adding 7 keeps the remainder from going negative. A month that starts on a Wednesday (3)
    // goes back 2 days for a Monday start and (3 - 7 + 7) % 7 = 3 for a Sunday start.
    const int back = (first.dayOfWeek() - weekStart + 7) % 7;
    return first.addDays(-back);
}

int DayGrid::weekdayAt(int position, int weekStart)
{
    // With a Sunday start (7), position 1 gives (7 + 1 - 1) % 7 + 1 = 1, Monday.
    return ((weekStart + position - 1) % 7) + 1;
}

void DayGrid::setState(const State &state)
{
    const bool currentMonth = state.today.isValid() &&
                              DateTimeEx::intMonth(QDateTime(state.today, QTime(0, 0))) == m_month;
    const ThemeData &theme = state.theme ? *state.theme : CorvaneTheme::of(this);
    for (int j = 0; j < m_headers.size(); ++j) {
        // Uses the week start the names were laid out with, not the one in `state`, so each colour
        // lands on the weekday its label shows.
        const int weekday = weekdayAt(j, m_weekStart);
        ColorRole color = ColorRole::chooserWeekday;
        // Today's colour wins when today and the chosen day share a weekday, but only in today's
        // month.
        if (currentMonth && weekday == state.today.dayOfWeek())
            color = ColorRole::chooserCurrent;
        else if (weekday == state.chosen.dayOfWeek())
            color = ColorRole::chooserChosen;
        m_headers[j]->setTextStyle(dayGridHeaderStyle(theme.color(color)), false);
    }
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        DayCell *cell = m_cells.at(i);
        DayCell::Look look;
        look.chosen = cell->date() == state.chosen;
        FocusTrap::markStart(m_dayPills.value(i), look.chosen);
        look.today = cell->date() == state.today;
        look.inMonth = DateTimeEx::intMonth(QDateTime(cell->date(), QTime(0, 0))) == m_month;
        look.theme = state.theme;
        cell->setLook(look);
    }
}
