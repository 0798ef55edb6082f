#include "widgets/general/busy/title_spinner.h"

#include "widgets/corvane_colors.h"

TitleSpinner::TitleSpinner(bool busy, QWidget *parent)
    : BusySwitch(busy, QColor::fromRgba(CorvaneColors::quietSpinner), dotsSize, parent)
{}
