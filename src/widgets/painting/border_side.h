#pragma once

#include <QColor>

// One side of a border: its colour and width in logical pixels. The line lies inside the box
// it outlines.
struct BorderSide
{
    QColor color;
    double width = 1;

    friend bool operator==(const BorderSide &, const BorderSide &) = default;
};
