/*
 * Builds outlines as painter paths, either with one radius for all corners or with a radius for
 * each. Nothing is painted here, and the border side plays no part in the path.
 */
#include "widgets/painting/rounded_rectangle_border.h"

QPainterPath RoundedRectangleBorder::path(const QRectF &box) const
{
    QPainterPath outline;
    outline.addRoundedRect(box, radius, radius);
    return outline;
}

QPainterPath RoundedRectangleBorder::pathWithCorners(const QRectF &box, Corners radii)
{
    // Each corner is a quarter circle of diameter 2 r, walked clockwise from the top left.
    auto corner = [](double x, double y, double r) { return QRectF(x, y, 2 * r, 2 * r); };
    // Bound by position, so the names must follow the field order of Corners: clockwise from the
    // top left.
    const auto [tl, tr, br, bl] = radii;
    QPainterPath path;
    path.moveTo(box.left() + tl, box.top());
    path.lineTo(box.right() - tr, box.top());
    // Angles count anticlockwise from three o'clock, so 90 with a sweep of -90 runs clockwise from
    // the top to the right side. A radius of 0 skips the arc, as the lines already meet in the
    // corner.
    if (tr > 0)
        path.arcTo(corner(box.right() - 2 * tr, box.top(), tr), 90, -90);
    path.lineTo(box.right(), box.bottom() - br);
    if (br > 0)
        path.arcTo(corner(box.right() - 2 * br, box.bottom() - 2 * br, br), 0, -90);
    path.lineTo(box.left() + bl, box.bottom());
    if (bl > 0)
        path.arcTo(corner(box.left(), box.bottom() - 2 * bl, bl), 270, -90);
    path.lineTo(box.left(), box.top() + tl);
    if (tl > 0)
        path.arcTo(corner(box.left(), box.top(), tl), 180, -90);
    path.closeSubpath();
    return path;
}
