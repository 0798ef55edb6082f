#include "widgets/general/busy/circular_busy.h"

#include <QPainter>

CircularBusy::CircularBusy(QColor color, int side, double strokeWidth, QWidget *parent)
    : QWidget(parent), m_color(color), m_side(side), m_stroke(strokeWidth)
{
    setFixedSize(side, side);
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(360.0);
    m_turn.setDuration(turnMs);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void CircularBusy::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn.start();
}

void CircularBusy::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_turn.stop();
}

void CircularBusy::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_stroke);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const double half = m_stroke / 2;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    const double start = m_turn.currentValue().toDouble();
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(box, int(-start * 16), int(-270 * 16));
}
