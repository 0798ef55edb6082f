/*
 * Sets up a BusySwitch with the fixed quiet spinner colour.
 */
#include "widgets/general/busy/title_spinner.h"

#include "widgets/corvane_colors.h"

TitleSpinner::TitleSpinner(bool busy, QWidget *parent)
    : BusySwitch(busy, CorvaneColors::fixed(ColorRole::quietSpinner), dotsSize, parent)
{}
