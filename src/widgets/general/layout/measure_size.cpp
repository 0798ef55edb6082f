/*
 * Checks the child while the base-class arguments are built, so a null one throws before
 * SizeReporter is constructed.
 */
#include "widgets/general/layout/measure_size.h"

#include <stdexcept>

namespace {

QWidget *requiredMeasureChild(QWidget *child)
{
    if (!child)
        throw std::invalid_argument("MeasureSize needs a child");
    return child;
}

} // namespace

MeasureSize::MeasureSize(OnSize onChange, QWidget *child, QWidget *parent)
    : SizeReporter(std::move(onChange), requiredMeasureChild(child), parent)
{}
