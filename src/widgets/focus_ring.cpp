#include "widgets/focus_ring.h"

#include "framework/theme_data.h"
#include "widgets/color_role.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

void focusRingBands(QPainter &painter, const FocusRing::Shape &shape, const QRectF &box,
                    const QColor &outer, const QColor &inner)
{
    const auto inset = [&box](double by) { return box.adjusted(by, by, -by, -by); };
    const QRectF middle = inset(FocusRing::ringWidth);
    const QRectF innermost = inset(FocusRing::ringWidth + FocusRing::haloWidth);
    if (innermost.width() <= 0 || innermost.height() <= 0)
        return;
    const QPainterPath edge = shape(box);
    const QPainterPath within = shape(middle);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(edge.subtracted(within), outer);
    painter.fillPath(within.subtracted(shape(innermost)), inner);
    painter.restore();
}

double focusRingLuminance(const QColor &color)
{
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

} // namespace

double FocusRing::contrast(const QColor &a, const QColor &b)
{
    const double la = focusRingLuminance(a);
    const double lb = focusRingLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void FocusRing::paint(QPainter &painter, const Shape &shape, const QRectF &box,
                      const ThemeData &theme)
{
    focusRingBands(painter, shape, box, theme.color(ColorRole::focusRing),
                   theme.color(ColorRole::focusRingHalo));
}

void FocusRing::paint(QPainter &painter, const Shape &shape, const QRectF &box,
                      const ThemeData &theme, const QColor &under)
{
    QColor outer = theme.color(ColorRole::focusRing);
    QColor inner = theme.color(ColorRole::focusRingHalo);
    if (contrast(inner, under) > contrast(outer, under))
        std::swap(outer, inner);
    focusRingBands(painter, shape, box, outer, inner);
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
