#include "widgets/general/busy/bouncing_dots.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

// Each dot rises and falls in the first half of its cycle and rests in the second; the dots
// start a seventh of a cycle apart, the left one first.
constexpr double bouncingDotsStagger = 0.15;
constexpr double bouncingDotsAirborne = 0.5;

} // namespace

BouncingDots::BouncingDots(QColor color, double size, QWidget *parent)
    : QWidget(parent), m_color(std::move(color)), m_size(size)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(defaultCycleMs);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BouncingDots::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void BouncingDots::setDotsSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    updateGeometry();
    update();
}

void BouncingDots::setCycleMs(int ms)
{
    m_animation.setDuration(std::max(1, ms));
}

void BouncingDots::setOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    updateAnimation();
    update();
}

double BouncingDots::dotDiameter(double size)
{
    return size * 0.22;
}

QPointF BouncingDots::dotCentre(int index, double phase, double size)
{
    const double diameter = dotDiameter(size);
    const double amplitude = size * 0.3;
    const double x = size * (0.2 + 0.3 * index);
    double own = std::fmod(phase + (2 - index) * bouncingDotsStagger, 1.0);
    if (own < 0)
        own += 1;
    const double lift =
        own < bouncingDotsAirborne ? std::sin(std::numbers::pi * own / bouncingDotsAirborne) : 0.0;
    // The resting line sits so that the whole bounce is centred in the box.
    const double rest = size / 2 + amplitude / 2;
    return QPointF(x, std::min(rest, size - diameter / 2) - amplitude * lift);
}

QSize BouncingDots::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void BouncingDots::paintEvent(QPaintEvent *)
{
    if (m_opacity <= 0 || m_color.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor color = m_color;
    color.setAlphaF(float(color.alphaF() * m_opacity));
    painter.setBrush(color);
    // Drawn in the middle of whatever room the view was given.
    painter.translate((width() - m_size) / 2, (height() - m_size) / 2);
    const double phase = m_animation.currentValue().toDouble();
    const double radius = dotDiameter(m_size) / 2;
    for (int index = 0; index < 3; ++index)
        painter.drawEllipse(dotCentre(index, phase, m_size), radius, radius);
}

void BouncingDots::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_shown = true;
    updateAnimation();
}

void BouncingDots::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Also on a minimised window, whose views stay "visible" but are not seen.
    m_shown = false;
    updateAnimation();
}

void BouncingDots::updateAnimation()
{
    const bool wanted = m_shown && isVisible() && m_opacity > 0;
    if (wanted && m_animation.state() != QAbstractAnimation::Running)
        m_animation.start();
    else if (!wanted && m_animation.state() != QAbstractAnimation::Stopped)
        m_animation.stop();
}
