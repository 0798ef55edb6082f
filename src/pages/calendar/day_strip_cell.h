#pragma once

#include "pages/calendar/day_cell_styles.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/text/text_block.h"

#include <QPixmap>

#include <optional>

// The cell of one day number in the calendar's day strip: the weekday at the top and the day
// of the month in a ring below it, in a rounded box whose look says whether the day is today
// and whether it is the day shown (the `DayController` above it, followed as it changes). A
// tap shows the day; a double tap goes to today (or, on today, toggles Next).
//
// The strip is drawn again with every frame that moves it or the pages under it, so a cell
// keeps its picture (rings and texts) and draws it again only when its look, its size or the
// screen's pixel ratio changes.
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
    // The weekday and the day of the month as drawn.
    QString weekdayText() const { return m_weekdayText; }
    QString numberText() const { return m_numberText; }
    // How often the cell drew its picture: once per look, size and pixel ratio.
    int pictures() const { return m_pictures; }

protected:
    void refresh() override;
    QRectF inkBox() const override { return cellBox(); }
    void paintSurface(QPainter &painter) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The colours of a look, as the theme in force gives them.
    struct Look
    {
        DayCellState state = DayCellState::normal;
        QColor weekday;
        QColor number;
        QColor fill;
        QColor outer;
        QColor inner;
        bool operator==(const Look &) const = default;
    };
    void drawPicture(double ratio);

    int m_day;
    int m_today;
    DayCellState m_state = DayCellState::normal;
    QString m_weekdayText;
    QString m_numberText;
    std::optional<Look> m_look;
    std::optional<TextBlock> m_weekday;
    std::optional<TextBlock> m_number;
    QPixmap m_picture;
    int m_pictures = 0;
};
