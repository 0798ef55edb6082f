/*
 * Paints a box in layers, each over the one before: the shadows in list order, then the fill, then
 * the border. The painter's state is saved around fill and border, so the caller gets its pen,
 * brush and hints back.
 */
#include "widgets/painting/box_decoration.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

void BoxDecoration::paint(QPainter &painter, const QRectF &box) const
{
    for (const BoxShadow &shadow : boxShadow)
        shadow.paint(painter, box, borderRadius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (color) {
        QPainterPath path;
        path.addRoundedRect(box, borderRadius, borderRadius);
        painter.fillPath(path, *color);
    }
    if (border && border->width > 0) {
        // The line lies inside the box: its middle runs half its width in from the edge.
        const double half = border->width / 2;
        // A corner of 8 under a line of 2 has its middle at radius 7, so the outer edge is 8
        // again; a line wider than twice the radius stops at 0.
        const double radius = std::max(0.0, borderRadius - half);
        painter.setPen(QPen(border->color, border->width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(half, half, -half, -half), radius, radius);
    }
    painter.restore();
}
