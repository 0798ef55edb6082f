#pragma once

#include "widgets/general/layout/separator.h"

// A thin line across a menu, 6 free above and below it.
class MenuSeperator : public Separator
{
    Q_OBJECT
public:
    explicit MenuSeperator(QWidget *parent = nullptr);
};
