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

    friend bool operator==(const RoundedRectangleBorder &,
                           const RoundedRectangleBorder &) = default;
};
