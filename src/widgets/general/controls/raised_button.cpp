#include "widgets/general/controls/raised_button.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/painting/box_shadow.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace {

// The shadow of a surface lifted by `elevation`: the key light's shadow below it.
BoxShadow raisedButtonShadow(double elevation)
{
    return BoxShadow{QColor(0, 0, 0, 0x3D), QPointF(0, elevation / 2), elevation * 1.2, 0};
}

QColor raisedButtonWithAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

RaisedButton::RaisedButton(const QString &text, Action onPressed, const ButtonStyle &style,
                           bool leadingPlus, QWidget *parent)
    : InkWell(parent), m_style(style), m_leadingPlus(leadingPlus), m_label(new StyledText(text))
{
    m_label->setParent(this);
    m_label->setRole(style.textRole);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setInkShape(InkShape::rounded(style.radius));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnPressed(std::move(onPressed));
}

void RaisedButton::setOnPressed(Action onPressed)
{
    const bool enabled = bool(onPressed);
    setOnTap(std::move(onPressed));
    setEnabled(enabled);
}

double RaisedButton::currentElevation() const
{
    if (!isEnabled())
        return m_style.disabledElevation;
    if (isPressed())
        return m_style.pressedElevation;
    if (isHovered())
        return m_style.hoverElevation;
    return m_style.elevation;
}

QMargins RaisedButton::shadowRoom() const
{
    // Room for the shadow at rest; the deeper shadows of hover and press are cut at the edge.
    if (m_style.elevation <= 0)
        return {};
    const BoxShadow shadow = raisedButtonShadow(m_style.elevation);
    const int blur = int(std::ceil(shadow.blurRadius));
    return QMargins(blur, std::max(0, blur - int(shadow.offset.y())), blur,
                    blur + int(std::ceil(shadow.offset.y())));
}

QRectF RaisedButton::body() const
{
    return QRectF(rect().marginsRemoved(shadowRoom()));
}

int RaisedButton::leadingRoom() const
{
    // The plus takes the first 4 of the padding and its own size with a gap.
    return m_leadingPlus ? m_style.padding.left() - 4 + iconSize + iconGap : m_style.padding.left();
}

QSize RaisedButton::sizeHint() const
{
    const QSize label = m_label->sizeHint();
    QSize content(leadingRoom() + label.width() + m_style.padding.right(),
                  m_style.padding.top() + std::max(label.height(), m_leadingPlus ? iconSize : 0) +
                      m_style.padding.bottom());
    content = content.expandedTo(m_style.minimumSize);
    const QMargins room = shadowRoom();
    return content.grownBy(room);
}

void RaisedButton::refresh()
{
    m_label->setTextStyle(m_style.text.withColor(foreground()));

    updateGeometry();
    placeLabel();
    // The ripple and washes in the label's colour, as on any filled button.
    const QColor onFill = foreground();
    setInkColors(InkColors{raisedButtonWithAlpha(onFill, 0.08), Qt::transparent,
                           raisedButtonWithAlpha(onFill, 0.24)});
    update();
}

QColor RaisedButton::fill() const
{
    const ThemeData &theme = CorvaneTheme::of(this);
    if (!isEnabled())
        return raisedButtonWithAlpha(theme.color(ColorRole::schemeOnSurface), 0.12);
    return theme.color(ColorRole::raisedButton);
}

QColor RaisedButton::foreground() const
{
    const ThemeData &theme = CorvaneTheme::of(this);
    if (!isEnabled())
        return raisedButtonWithAlpha(theme.color(ColorRole::schemeOnSurface), 0.38);
    return theme.color(ColorRole::schemeOnPrimary);
}

void RaisedButton::paintSurface(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = body();
    if (const double elevation = currentElevation(); elevation > 0)
        raisedButtonShadow(elevation).paint(painter, box, m_style.radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill());
    painter.drawRoundedRect(box, m_style.radius, m_style.radius);
    if (m_leadingPlus) {
        // The plus: two strokes of 2 across 14 of its 18-square box.
        const QRectF icon(box.left() + m_style.padding.left() - 4,
                          box.center().y() - iconSize / 2.0, iconSize, iconSize);
        QPen pen(foreground(), 2);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        const QPointF c = icon.center();
        painter.drawLine(QPointF(c.x() - 6, c.y()), QPointF(c.x() + 6, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - 6), QPointF(c.x(), c.y() + 6));
    }
    painter.restore();
}

void RaisedButton::changeEvent(QEvent *event)
{
    InkWell::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        watcher().markDirty();
}

bool RaisedButton::event(QEvent *event)
{
    // The label is placed by hand. Its size changed (a new font, the text scale): the button
    // asks for its new size and places the label again, also where its own size stays (its
    // least size). Told only once the label has taken its new size, unlike the label's font
    // change.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeLabel();
    }
    return InkWell::event(event);
}

void RaisedButton::resizeEvent(QResizeEvent *event)
{
    InkWell::resizeEvent(event);
    placeLabel();
}

void RaisedButton::placeLabel()
{
    const QRectF box = body();
    const QSize label = m_label->sizeHint();
    const double left = box.left() + leadingRoom();
    const double room = box.right() - m_style.padding.right() - left;
    // Centred in the room after the plus (or in the body), never past its end.
    const double x = left + std::max(0.0, (room - label.width()) / 2);
    const double y = box.center().y() - label.height() / 2.0;
    m_label->setGeometry(int(std::round(x)), int(std::round(y)), label.width(), label.height());
}
