#include "widgets/general/busy/chasing_dots.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

// A full dot's diameter, of the box's side.
constexpr double chasingDotDiameter = 0.6;

} // namespace

ChasingDots::ChasingDots(QColor color, int size, int cycleMs, QWidget *parent)
    : CyclingIndicator(std::move(color), size, cycleMs, stillPhase, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

double ChasingDots::dotScale(int index, double phase)
{
    double own = std::fmod(phase + 0.5 * index, 1.0);
    if (own < 0)
        own += 1;
    // Up over the first half, down over the second, eased at both ends.
    const double rise = own < 0.5 ? own * 2 : 2 - own * 2;
    return (1 - std::cos(std::numbers::pi * rise)) / 2;
}

void ChasingDots::paint(QPainter &painter, const QRectF &box, const QColor &color, double phase)
{
    if (color.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const double side = std::min(box.width(), box.height());
    const double full = side * chasingDotDiameter;
    painter.translate(box.center());
    painter.rotate(360.0 * phase);
    for (int index = 0; index < 2; ++index) {
        const double radius = full * dotScale(index, phase) / 2;
        if (radius <= 0)
            continue;
        // The first dot at the top of the box, the second at the bottom.
        const double y = (index == 0 ? -1 : 1) * (side - full) / 2;
        painter.drawEllipse(QPointF(0, y), radius, radius);
    }
    painter.restore();
}

void ChasingDots::paintEvent(QPaintEvent *)
{
    if (color().alpha() == 0)
        return;
    QPainter painter(this);
    paint(painter, QRectF(rect()), color(), phase());
}
