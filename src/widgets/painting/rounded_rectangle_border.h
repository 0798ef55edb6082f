#pragma once

#include "widgets/painting/border_side.h"

#include <QPainterPath>
#include <QRectF>

#include <optional>

// A shape: a rectangle with all four corners rounded at `radius`, outlined by `side` or not at
// all.
struct RoundedRectangleBorder
{
    double radius = 0;
    std::optional<BorderSide> side;

    // The outline of the shape filling `box`.
    QPainterPath path(const QRectF &box) const;

    // The outline of `box` with a radius of its own per corner (0 leaves a corner square).
    struct Corners
    {
        double topLeft = 0;
        double topRight = 0;
        double bottomRight = 0;
        double bottomLeft = 0;
    };
    static QPainterPath pathWithCorners(const QRectF &box, Corners radii);

    friend bool operator==(const RoundedRectangleBorder &,
                           const RoundedRectangleBorder &) = default;
};
