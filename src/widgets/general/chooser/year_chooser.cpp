/*
 * Turns month numbers into pages for the strip of years, and a tap on a page into a new date for
 * the controller.
 */
#include "widgets/general/chooser/year_chooser.h"

#include "utils/extensions/date_time_ex.h"
#include "widgets/general/chooser/date_time_controller.h"

YearChooser::YearChooser(DateTimeController *controller, int width, int height, double itemWidth,
                         QWidget *parent)
    : PeriodChooser(controller, width, height, itemWidth, width / itemWidth, parent)
{
    // Called here because the base constructor could not yet reach this class's `valueOf` and
    // `textOf`.
    start();
}

int YearChooser::valueOf(const QDateTime &time) const
{
    // Month numbers count astronomical years (year 0 before year 1), which Qt's dates skip.
    const int month = DateTimeEx::intMonth(time);
    // Rounds down below zero too: month -1 gives -(12 / 12) = -1, and -13 gives -(24 / 12) = -2.
    return month >= 0 ? month / 12 : -((-month + 11) / 12);
}

QString YearChooser::textOf(int page) const
{
    return QString::number(page);
}

void YearChooser::tap(int page)
{
    if (controller())
        controller()->setDateTime(
            DateTimeEx::chooseNewDate(controller()->dateTime(), false, std::nullopt, page));
}
