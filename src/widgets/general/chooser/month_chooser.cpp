/*
 * Gives PeriodChooser its month values, labels and taps. Taps change only the controller's date;
 * the strip then follows the controller's change signal.
 */
#include "widgets/general/chooser/month_chooser.h"

#include "utils/extensions/date_time_ex.h"
#include "widgets/general/chooser/date_time_controller.h"
#include "widgets/view/view_clock.h"

#include <cmath>

MonthChooser::MonthChooser(DateTimeController *controller, int width, int height, double itemWidth,
                           QWidget *parent)
    : PeriodChooser(controller, width, height, itemWidth, std::ceil(width / itemWidth), parent)
{
    // Called here, not in the base constructor, because it calls valueOf(), which is overridden in
    // this class.
    start();
}

QDateTime MonthChooser::movedTo(const DateTimeController &controller, int month)
{
    return DateTimeEx::chooseNewDate(controller.dateTime(),
                                     controller.lastTouch() == LastTouch::weekday, month);
}

int MonthChooser::valueOf(const QDateTime &time) const
{
    return DateTimeEx::intMonth(time);
}

QString MonthChooser::textOf(int page) const
{
    // Month number 24323 is 2026 × 12 + 11, so the remainder 11 picks December.
    return DateTimeEx::abbrMonths().value(page % 12);
}

void MonthChooser::tap(int page)
{
    if (controller())
        controller()->setDateTime(movedTo(*controller(), page));
}

void MonthChooser::doubleTap(int)
{
    tap(DateTimeEx::intMonth(ViewClock::now()));
}
