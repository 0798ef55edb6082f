#pragma once

#include "pages/calendar/day_cell_styles.h"
#include "widgets/general/controls/ink_well.h"

class StyledText;

// The cell of one day number in the calendar's day strip: the weekday at the top and the day
// of the month in a ring below it, in a rounded box whose look says whether the day is today
// and whether it is the day shown (the `DayController` above it, followed as it changes). A
// tap shows the day; a double tap goes to today (or, on today, toggles Next).
class DayStripCell : public InkWell
{
    Q_OBJECT
public:
    static constexpr int cellWidth = 56;
    static constexpr int cellHeight = 80;
    static constexpr int sideMargin = 5;
    static constexpr int innerSize = 44;
    static constexpr int weekdayTop = 10;
    static constexpr double fontSize = 17;

    DayStripCell(int day, int today, QWidget *parent = nullptr);

    int day() const { return m_day; }
    DayCellState state() const { return m_state; }
    // The box of the cell inside its slot of the strip.
    QRectF cellBox() const;

protected:
    void refresh() override;
    QRectF inkBox() const override { return cellBox(); }
    void paintSurface(QPainter &painter) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    int m_day;
    int m_today;
    DayCellState m_state = DayCellState::normal;
    StyledText *m_weekday;
    StyledText *m_number;
};
