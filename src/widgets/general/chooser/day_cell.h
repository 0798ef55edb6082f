#pragma once

#include "widgets/view/accessible_control.h"

#include <QDate>
#include <QWidget>

class ThemeData;

// One day of the chooser's month grid: its day of the month right-aligned in a box of the
// widest day number, centred in the cell; the chosen day in a purple circle (orange when it is
// also today), today in orange, days of the neighbouring months faint, days that cannot be
// picked grey. Assistive technology reads the whole date.
class DayCell : public QWidget, public AccessibleControl
{
    Q_OBJECT
public:
    static constexpr double fontSize = 17;
    static constexpr double borderWidth = 2;

    struct Look
    {
        bool chosen = false;
        bool today = false;
        bool inMonth = true;
        bool selectable = true;
        // The theme the cell is drawn in; none: the one in force at the cell.
        const ThemeData *theme = nullptr;

        friend bool operator==(const Look &, const Look &) = default;
    };

    DayCell(QDate date, double dayTextWidth, QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleText() const override;
    const Look &look() const { return m_look; }
    void setLook(const Look &look);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDate m_date;
    double m_dayTextWidth;
    Look m_look;
};
