#pragma once

#include "widgets/general/layout/size_reporter.h"

// Reports the size of its child each time it changes, after the layout that changed it: the
// editor's upload blocks follow their real width with it.
class SizeProvider : public SizeReporter
{
    Q_OBJECT
public:
    SizeProvider(OnSize onSize, QWidget *child, QWidget *parent = nullptr);
};
