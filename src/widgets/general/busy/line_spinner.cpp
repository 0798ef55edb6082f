/*
 * Gives BusySwitch its dots' size and a colour: the given one, or the fixed quiet spinner colour
 * when there is none.
 */
#include "widgets/general/busy/line_spinner.h"

#include "widgets/corvane_colors.h"

namespace {

QColor lineSpinnerColor(const std::optional<QColor> &color)
{
    return color.value_or(CorvaneColors::fixed(ColorRole::quietSpinner));
}

} // namespace

LineSpinner::LineSpinner(bool busy, std::optional<QColor> color, QWidget *parent)
    : BusySwitch(busy, lineSpinnerColor(color), dotsSize, parent)
{}

void LineSpinner::setLineColor(std::optional<QColor> color)
{
    // This also ends any role the base was following.
    setColor(lineSpinnerColor(color));
}
