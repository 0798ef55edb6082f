#pragma once

#include "widgets/general/controls/control_style.h"

#include <QSize>

// How a raised button is shaped: a control style (label, room around it, corners) with its lift
// in each state (0 draws no shadow) and its least size. Colours come from the theme. The
// variants are `ControlStyles::raisedButton` and `tinyRaisedButton`.
struct ButtonStyle : ControlStyle
{
    double elevation = 0;
    double hoverElevation = 0;
    double pressedElevation = 0;
    double disabledElevation = 0;
    QSize minimumSize;

    double maxElevation() const;

    friend bool operator==(const ButtonStyle &, const ButtonStyle &) = default;
};
