#include "widgets/general/busy/title_spinner.h"

TitleSpinner::TitleSpinner(bool busy, QWidget *parent)
    : BusySwitch(busy, QColor(), dotsSize, parent)
{
    followRole(ColorRole::quietSpinner);
}
