#include "widgets/focus_ring.h"

#include "framework/theme_data.h"
#include "widgets/color_role.h"

#include <QPainter>

void FocusRing::paint(QPainter &painter, const Shape &shape, const QRectF &box,
                      const ThemeData &theme)
{
    const auto inset = [&box](double by) { return box.adjusted(by, by, -by, -by); };
    const QRectF middle = inset(ringWidth);
    const QRectF inner = inset(ringWidth + haloWidth);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    const QPainterPath edge = shape(box);
    const QPainterPath within = shape(middle);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(edge.subtracted(within), theme.color(ColorRole::focusRing));
    painter.fillPath(within.subtracted(shape(inner)), theme.color(ColorRole::focusRingHalo));
    painter.restore();
}

void FocusRing::paint(QPainter &painter, const QRectF &box, const ThemeData &theme)
{
    paint(
        painter,
        [](const QRectF &at) {
            QPainterPath path;
            path.addRect(at);
            return path;
        },
        box, theme);
}
