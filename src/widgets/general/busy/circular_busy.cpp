/*
 * Strokes three quarters of a ring whose start turns with the base class's phase.
 */
#include "widgets/general/busy/circular_busy.h"

#include <QPainter>

CircularBusy::CircularBusy(QColor color, int side, double strokeWidth, QWidget *parent)
    : CyclingIndicator(std::move(color), side, turnMs, 0.0, parent), m_stroke(strokeWidth)
{}

void CircularBusy::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color(), m_stroke);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // A pen straddles its path, so the box shrinks by half the stroke.
    const double half = m_stroke / 2;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    // Negative angles run clockwise: phase 0.25 gives 90 degrees, which starts the arc at six
    // o'clock.
    const double start = 360.0 * phase();
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(box, int(-start * 16), int(-270 * 16));
}
