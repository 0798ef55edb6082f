#pragma once

#include "widgets/general/layout/separator_vertical.h"

// A thin upright line between parts of a menu row, 6 free to its left and right.
class MenuSeperatorVertical : public SeparatorVertical
{
    Q_OBJECT
public:
    explicit MenuSeperatorVertical(QWidget *parent = nullptr);
};
