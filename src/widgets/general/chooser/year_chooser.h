#pragma once

#include "widgets/general/chooser/period_chooser.h"

// The years of the date chooser, from year 0 upward; a tap (or double tap) on a year moves the
// chosen date to the same day of the month in that year (the month's last day when it has
// fewer), keeping the time of day.
class YearChooser : public PeriodChooser
{
    Q_OBJECT
public:
    YearChooser(DateTimeController *controller, int width, int height, double itemWidth,
                QWidget *parent = nullptr);

protected:
    int valueOf(const QDateTime &time) const override;
    QString textOf(int page) const override;
    QMargins itemPadding() const override { return QMargins(6, 6, 6, 6); }
    void tap(int page) override;
    void doubleTap(int page) override { tap(page); }
};
