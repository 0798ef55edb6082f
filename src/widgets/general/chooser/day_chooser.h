#pragma once

#include "widgets/general/chooser/day_grid.h"

#include <QPointer>
#include <QWidget>

class ChooserPager;
class DateTimeController;

// The month grid of the date chooser, one whole month per page by month number. Tapping a day
// chooses it; tapping a weekday chooses that day of the chosen date's week (kept within its
// month) and makes later month moves keep the place in the week grid; dragging to another
// month moves the date there. A move of the date to a neighbouring month animates the grid over
// 400 ms, a longer one jumps.
class DayChooser : public QWidget
{
    Q_OBJECT
public:
    static constexpr int moveMs = 400;

    DayChooser(DateTimeController *controller, int width, double dayTextWidth,
               QWidget *parent = nullptr);

    ChooserPager *pager() const { return m_pager; }
    int shown() const { return m_shown; }
    DayGrid *grid(int month) const;

    // What the grid draws against: today, the week start and the theme in force.
    void setSurroundings(const QDate &today, int weekStart, const ThemeData *theme);

    // The day a tap on the weekday header at `position` chooses for `chosen`: that day of its
    // week, moved a week back into its month when it falls outside, at local midnight.
    static QDateTime weekdayTarget(const QDateTime &chosen, int position, int weekStart);

    void tapWeekday(int position);
    void tapDay(QDate day);

private:
    DayGrid::State state() const;
    void follow();

    QPointer<DateTimeController> m_controller;
    double m_dayTextWidth;
    int m_shown;
    QDate m_today;
    int m_weekStart = 1;
    const ThemeData *m_theme = nullptr;

    ChooserPager *m_pager;
};
