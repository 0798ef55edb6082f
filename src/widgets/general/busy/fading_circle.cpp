#include "widgets/general/busy/fading_circle.h"

#include <QPainter>

#include <cmath>

namespace {

// The faintest a dot gets, so the ring stays readable as a ring.
constexpr double fadingCircleFloor = 0.15;

} // namespace

FadingCircle::FadingCircle(QColor color, int size, int cycleMs, QWidget *parent)
    : QWidget(parent), m_color(color), m_size(size)
{
    setFixedSize(size, size);
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(1.0);
    m_turn.setDuration(cycleMs);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

double FadingCircle::dotOpacity(int index, double phase)
{
    const double head = phase * dotCount;
    // How far behind the head this dot is, in dots (0 up to dotCount).
    double behind = head - index;
    behind -= std::floor(behind / dotCount) * dotCount;
    const double fade = 1.0 - behind / dotCount;
    return fadingCircleFloor + (1.0 - fadingCircleFloor) * fade;
}

void FadingCircle::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn.start();
}

void FadingCircle::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_turn.stop();
}

void FadingCircle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double side = std::min(width(), height());
    const double dot = side / 6.0;
    const double radius = side / 2.0 - dot / 2.0;
    const QPointF centre = QRectF(rect()).center();
    const double phase =
        m_turn.state() == QAbstractAnimation::Running ? m_turn.currentValue().toDouble() : 0.0;
    for (int i = 0; i < dotCount; ++i) {
        const double angle = 2 * M_PI * i / dotCount;
        const QPointF at(centre.x() + radius * std::sin(angle),
                         centre.y() - radius * std::cos(angle));
        QColor color = m_color;
        color.setAlphaF(float(m_color.alphaF() * dotOpacity(i, phase)));
        painter.setBrush(color);
        painter.drawEllipse(at, dot / 2, dot / 2);
    }
}
