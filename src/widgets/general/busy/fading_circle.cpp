/*
 * Draws a ring of dots whose opacity depends on how far each lies behind a head that goes round
 * with the base class's phase.
 */
#include "widgets/general/busy/fading_circle.h"

#include <QPainter>

#include <cmath>

namespace {

// The faintest a dot gets, so the ring stays readable as a ring.
constexpr double fadingCircleFloor = 0.15;

} // namespace

FadingCircle::FadingCircle(QColor color, int size, int cycleMs, QWidget *parent)
    : CyclingIndicator(std::move(color), size, cycleMs, 0.0, parent)
{}

double FadingCircle::dotOpacity(int index, double phase)
{
    const double head = phase * dotCount;
    // How far behind the head this dot is, in dots (0 up to dotCount).
    double behind = head - index;
    // Wraps dots ahead of the head to the far end of the tail. At phase 0.25 the head is 3: dot 3
    // is 0 behind and gets 1.0, while dot 4 goes from -1 to 11 and gets 0.15 + 0.85 / 12, about
    // 0.22.
    behind -= std::floor(behind / dotCount) * dotCount;
    const double fade = 1.0 - behind / dotCount;
    return fadingCircleFloor + (1.0 - fadingCircleFloor) * fade;
}

void FadingCircle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double side = std::min(width(), height());
    const double dot = side / 6.0;
    // Half a dot less than the box's half side, so the dots touch the edge without crossing it.
    const double radius = side / 2.0 - dot / 2.0;
    const QPointF centre = QRectF(rect()).center();
    const double phase = this->phase();
    const QColor &base = color();
    for (int i = 0; i < dotCount; ++i) {
        const double angle = 2 * M_PI * i / dotCount;
        const QPointF at(centre.x() + radius * std::sin(angle),
                         centre.y() - radius * std::cos(angle));
        QColor dotColor = base;
        // Scales the colour's own alpha, so a translucent colour stays translucent.
        dotColor.setAlphaF(float(base.alphaF() * dotOpacity(i, phase)));
        painter.setBrush(dotColor);
        painter.drawEllipse(at, dot / 2, dot / 2);
    }
}
