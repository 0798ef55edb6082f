#pragma once

#include "widgets/general/chooser/period_chooser.h"

// The months of the date chooser by month number (year × 12 + month − 1), from January of year
// 0 upward. A tap moves the chosen date to that month (keeping its place in the week grid while
// the user last tapped a weekday, else its day of the month); a double tap on any month moves it
// to the current month.
class MonthChooser : public PeriodChooser
{
    Q_OBJECT
public:
    MonthChooser(DateTimeController *controller, int width, int height, double itemWidth,
                 QWidget *parent = nullptr);

    // The chosen date moved to month number `month`, as a tap on it gives.
    static QDateTime movedTo(const DateTimeController &controller, int month);

protected:
    int valueOf(const QDateTime &time) const override;
    QString textOf(int page) const override;
    QMargins itemPadding() const override { return {}; }
    void tap(int page) override;
    void doubleTap(int page) override;
};
