#pragma once

#include "widgets/general/chooser/day_cell.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class ChooserLabel;

// One month of the chooser's day grid: a header of the seven weekdays from the week start and
// six weeks of days from the week that holds the month's first day, always 42 days. Header
// cells report their position (0 to 6), day cells their date. The keyboard starts on the chosen
// day when the chooser opens and moves among the days: the weekday names take clicks, not
// the keyboard, and the arrows stay in the grid.
class DayGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr double headerFontSize = 13.6;

    struct State
    {
        QDate chosen;
        QDate today;
        int weekStart = 1; // 1 Monday … 7 Sunday
        // The theme the grid is drawn in; none: the one in force at the grid.
        const ThemeData *theme = nullptr;
    };

    DayGrid(int month, double cell, double dayTextWidth, const State &state,
            std::function<void(int position)> onWeekday, std::function<void(QDate)> onDay,
            QWidget *parent = nullptr);

    int month() const { return m_month; }
    void setState(const State &state);

    // The first day shown for month number `month` with the week starting on `weekStart`.
    static QDate firstShown(int month, int weekStart);
    // The weekday (1 Monday … 7 Sunday) at header position `position`.
    static int weekdayAt(int position, int weekStart);

    QList<DayCell *> cells() const { return m_cells; }
    QList<ChooserLabel *> headers() const { return m_headers; }

private:
    int m_month;
    QList<ChooserLabel *> m_headers;
    QList<DayCell *> m_cells;
    // The tappable pill of each day cell, in the same order.
    QList<QWidget *> m_dayPills;
    int m_weekStart;
};
