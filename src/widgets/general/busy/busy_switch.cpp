/*
 * Fades a set of bouncing dots in and out as the busy state flips. Each step of the fade goes
 * through applyOpacity, and the size hint drops to nothing once the dots are gone, so the layout
 * is told both when a fade begins and when it ends.
 */
#include "widgets/general/busy/busy_switch.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/busy/bouncing_dots.h"

#include <QEvent>

#include <cmath>

BusySwitch::BusySwitch(bool busy, QColor color, double size, QWidget *parent)
    : QWidget(parent), m_busy(busy), m_dots(new BouncingDots(std::move(color), size, this))
{
    m_fade.setDuration(fadeMs);
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyOpacity(value.toDouble()); });
    // The animation has stopped by the time this arrives, so sizeHint can now give up the room of
    // dots that faded out.
    connect(&m_fade, &QVariantAnimation::finished, this, [this] { updateGeometry(); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyOpacity(busy ? 1.0 : 0.0);
}

void BusySwitch::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // Starting from the opacity on screen avoids a jump. Turned off at 0.4, the fade lasts 500 *
    // 0.4 = 200 ms; turned on at 0.4, it lasts 300 ms.
    const double from = m_dots->opacity();
    m_fade.stop();
    m_fade.setStartValue(from);
    m_fade.setEndValue(busy ? 1.0 : 0.0);
    // A fade turned round half-way takes the rest of its time back.
    m_fade.setDuration(std::max(1, int(std::lround(fadeMs * (busy ? 1 - from : from)))));
    updateGeometry();
    m_fade.start();
}

QColor BusySwitch::color() const
{
    return m_dots->color();
}

void BusySwitch::setColor(const QColor &color)
{
    // Without this, the next palette change would put the role's colour back over the given one.
    m_role.reset();
    m_dots->setColor(color);
}

void BusySwitch::followRole(ColorRole role)
{
    m_role = role;
    readRole();
}

void BusySwitch::readRole()
{
    if (m_role)
        m_dots->setColor(CorvaneTheme::of(this).color(*m_role));
}

void BusySwitch::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new theme reaches the view as a palette change; so does a move under another parent.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        readRole();
}

double BusySwitch::dotsOpacity() const
{
    return m_dots->opacity();
}

QSize BusySwitch::sizeHint() const
{
    // When setBusy(false) announces the new geometry the fade is not running yet, so it is the
    // opacity that still holds the room.
    if (!m_busy && !isFading() && m_dots->opacity() <= 0)
        return QSize(0, 0);
    const QSize dots = m_dots->sizeHint();
    return QSize(leftInset + dots.width(), dots.height());
}

void BusySwitch::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize dots = m_dots->sizeHint();
    m_dots->setGeometry(leftInset, (height() - dots.height()) / 2, dots.width(), dots.height());
}

void BusySwitch::applyOpacity(double opacity)
{
    m_dots->setOpacity(opacity);
    m_dots->setVisible(opacity > 0);
}
