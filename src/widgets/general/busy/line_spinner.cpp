#include "widgets/general/busy/line_spinner.h"

LineSpinner::LineSpinner(bool busy, std::optional<QColor> color, QWidget *parent)
    : BusySwitch(busy, color.value_or(QColor()), dotsSize, parent)
{
    if (!color)
        followRole(ColorRole::quietSpinner);
}

void LineSpinner::setLineColor(std::optional<QColor> color)
{
    if (color)
        setColor(*color);
    else
        followRole(ColorRole::quietSpinner);
}
