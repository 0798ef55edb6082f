/*
 * Draws a switch whose thumb position t runs from 0 (off) to 1 (on). A tap only reports the
 * opposite value; the picture changes when setValue is called, which starts the slide, and its
 * steps repaint the switch. inkBox and paintSurface work out t and the thumb's centre separately
 * by the same formula, so a change to one must be made in the other to keep the ink on the thumb.
 */
#include "widgets/general/controls/toggle_switch.h"

#include "widgets/corvane_theme.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(bool value, OnChanged onChanged, QWidget *parent)
    : InkWell(parent), m_value(value), m_onChanged(std::move(onChanged))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setInkShape(InkShape::circle(thumbDiameter));
    m_slide.setDuration(slideMs);
    m_slide.setEasingCurve(QEasingCurve::InOutCubic);
    m_slide.setStartValue(value ? 1.0 : 0.0);
    m_slide.setEndValue(value ? 1.0 : 0.0);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setAccessibleRole(QAccessible::CheckBox);
    setAccessibleChecked(value);
    if (m_onChanged)
        setOnTap([this] {
            // Reads m_value at the time of the tap, so until setValue is called a further tap
            // reports the same value again.
            if (m_onChanged)
                m_onChanged(!m_value);
        });
    else
        setEnabled(false);
}

void ToggleSwitch::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    setAccessibleChecked(value);
    m_slide.stop();
    m_slide.setStartValue(value ? 0.0 : 1.0);
    m_slide.setEndValue(value ? 1.0 : 0.0);
    // A hidden switch skips the slide: with the animation stopped, t comes straight from m_value.
    if (isVisible())
        m_slide.start();
    update();
}

QSize ToggleSwitch::sizeHint() const
{
    // Gives 56 by 28, which leaves 10 on each side of the track; the thumb overhangs the track's
    // end by 3 of these.
    return QSize(trackSize.width() + int(thumbDiameter), int(thumbDiameter) + 8);
}

QRectF ToggleSwitch::inkBox() const
{
    // The ink rings the thumb where it stands.
    const double t = m_slide.state() == QAbstractAnimation::Running
                         ? m_slide.currentValue().toDouble()
                         : (m_value ? 1.0 : 0.0);
    // The travel is 36 - 14 = 22, so in a switch 56 wide the thumb's centre goes from x = 17 (off)
    // to 39 (on).
    const double travel = trackSize.width() - trackSize.height();
    const double left = (width() - trackSize.width()) / 2.0 + trackSize.height() / 2.0;
    const QPointF centre(left + t * travel, height() / 2.0);
    // The radius is the thumb's whole diameter, so the ink is twice as wide as the thumb.
    const double r = thumbDiameter;
    return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
}

void ToggleSwitch::paintSurface(QPainter &painter)
{
    const ThemeData &theme = CorvaneTheme::of(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    const double t = m_slide.state() == QAbstractAnimation::Running
                         ? m_slide.currentValue().toDouble()
                         : (m_value ? 1.0 : 0.0);
    const QRectF track((width() - trackSize.width()) / 2.0, (height() - trackSize.height()) / 2.0,
                       trackSize.width(), trackSize.height());
    QColor onTrack = theme.color(ColorRole::schemePrimary);
    onTrack.setAlphaF(0.5);
    QColor offTrack = theme.color(ColorRole::disabledText);
    // The colours are not blended: track and thumb both switch at the middle of the slide.
    const QColor trackColor = t >= 0.5 ? onTrack : offTrack;
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    const double travel = track.width() - track.height();
    const QPointF centre(track.left() + track.height() / 2 + t * travel, track.center().y());
    const QColor thumb =
        t >= 0.5 ? theme.color(ColorRole::schemePrimary) : theme.color(ColorRole::schemeSurface);
    // A soft ring under the thumb lifts it off the track.
    QColor shade = theme.color(ColorRole::divider);
    shade.setAlphaF(0.35);
    painter.setBrush(shade);
    // As large as the thumb but 1 lower, so it shows beneath the thumb painted over it.
    painter.drawEllipse(centre + QPointF(0, 1), thumbDiameter / 2, thumbDiameter / 2);
    painter.setBrush(thumb);
    painter.setPen(QPen(theme.color(ColorRole::divider), t >= 0.5 ? 0 : 0.5));
    painter.drawEllipse(centre, thumbDiameter / 2, thumbDiameter / 2);
}
