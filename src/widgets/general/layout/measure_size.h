#pragma once

#include "widgets/general/layout/size_reporter.h"

// Lays its child out in its own box and reports the size each time a layout changes it; the
// chat pages measure their input with it. It needs a child: a null one throws
// std::invalid_argument.
class MeasureSize : public SizeReporter
{
    Q_OBJECT
public:
    MeasureSize(OnSize onChange, QWidget *child, QWidget *parent = nullptr);
};
