#pragma once

#include <QPainterPath>
#include <QRectF>

#include <functional>

class QPainter;
class ThemeData;

// The mark of the control that has the keyboard focus: a ring along the control's edge, inside
// its shape, in two colours that differ as black from white (`ColorRole::focusRing` outside,
// `ColorRole::focusRingHalo` within it). Whatever the ground and the control's own fill, one of
// the two stands out from each by at least 3:1, so the mark shows on a light or a dark page, on
// a blue pill and on a pale bar alike; the wash a focused surface had before did not (a tenth
// darker, 1.3:1).
class FocusRing
{
public:
    // The shape of the control in a box: a rounded rectangle, a circle.
    using Shape = std::function<QPainterPath(const QRectF &box)>;

    // The widths of the ring and of the halo inside it, in logical pixels.
    static constexpr double ringWidth = 2;
    static constexpr double haloWidth = 1;

    // Paints the mark of the control shaped `shape` in `box`.
    static void paint(QPainter &painter, const Shape &shape, const QRectF &box,
                      const ThemeData &theme);
    // The mark of a plain rectangle (a cell, a tab).
    static void paint(QPainter &painter, const QRectF &box, const ThemeData &theme);
};
