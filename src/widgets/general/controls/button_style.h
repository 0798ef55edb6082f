#pragma once

#include <QMargins>
#include <QSize>

// How a raised button is shaped: its lift in each state (0 draws no shadow), the room around
// its content, its least size and the radius of its corners. Colours come from the theme.
struct ButtonStyle
{
    double elevation = 0;
    double hoverElevation = 0;
    double pressedElevation = 0;
    double disabledElevation = 0;
    QMargins padding;
    QSize minimumSize;
    double radius = 0;

    double maxElevation() const;

    friend bool operator==(const ButtonStyle &, const ButtonStyle &) = default;
};
