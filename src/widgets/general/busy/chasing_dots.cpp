#include "widgets/general/busy/chasing_dots.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

// A full dot's diameter, of the box's side.
constexpr double chasingDotDiameter = 0.6;

} // namespace

ChasingDots::ChasingDots(QColor color, int size, int cycleMs, QWidget *parent)
    : QWidget(parent), m_color(std::move(color)), m_size(size)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(1.0);
    m_turn.setDuration(std::max(1, cycleMs));
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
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

void ChasingDots::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn.start();
}

void ChasingDots::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_turn.stop();
}

void ChasingDots::paintEvent(QPaintEvent *)
{
    if (m_color.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    const double side = std::min(width(), height());
    const double full = side * chasingDotDiameter;
    // Still (not shown yet, or drawn into a picture): the first dot full, the second gone.
    const double phase = isAnimating() ? m_turn.currentValue().toDouble() : 0.25;
    painter.translate(QRectF(rect()).center());
    painter.rotate(360.0 * phase);
    for (int index = 0; index < 2; ++index) {
        const double radius = full * dotScale(index, phase) / 2;
        if (radius <= 0)
            continue;
        // The first dot at the top of the box, the second at the bottom.
        const double y = (index == 0 ? -1 : 1) * (side - full) / 2;
        painter.drawEllipse(QPointF(0, y), radius, radius);
    }
}
