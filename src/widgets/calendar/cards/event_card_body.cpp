/*
 * Paints an event card's slip and sets the colours of its tap feedback. All drawing happens in the
 * static `paintSlip`, which works only from its arguments, so a view can use it without being an
 * `EventCardBody`. `paintSurface` passes it the widget's own rectangle and the look last stored by
 * `setLook`, and `refresh` takes the ink colours from the current theme.
 */
#include "widgets/calendar/cards/event_card_body.h"

#include "widgets/corvane_theme.h"
#include "widgets/styles/event_styles.h"
#include "widgets/svg/svg_picture.h"

#include <QPainter>
#include <QPainterPath>

EventCardBody::EventCardBody(QWidget *parent) : InkWell(parent)
{
    setObjectName(QStringLiteral("eventCardBody"));
    setInkShape(InkShape::rounded(radius));
}

void EventCardBody::setLook(const Look &look)
{
    m_look = look;
    update();
}

void EventCardBody::refresh()
{
    InkWell::refresh();
    // The slip keeps its colours in both modes; white feedback shows on all of them.
    const ThemeData &theme = CorvaneTheme::of(this);
    const QColor ink = theme.color(ColorRole::eventCardInk);
    setInkColors(InkColors{theme.color(ColorRole::eventCardInkHover), ink, ink});
}

void EventCardBody::paintSurface(QPainter &painter)
{
    paintSlip(painter, QRectF(rect()), m_look, CorvaneTheme::of(this));
}

void EventCardBody::paintSlip(QPainter &painter, const QRectF &box, const Look &look,
                              const ThemeData &colors)
{
    // The render hint, pen, brush and clip set below must not leak into the caller's later
    // drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath slip;
    slip.addRoundedRect(box, radius, radius);
    const QColor ground = QColor::fromRgba(look.theme.backgroundColor);
    if (look.outlined) {
        // The pen is centred on the path: half of 1.5 reaches 0.75 outwards, so an inset of 1
        // keeps the outline inside `box`.
        const QRectF inset = box.adjusted(1, 1, -1, -1);
        QPainterPath fill;
        fill.addRoundedRect(inset, radius, radius);
        painter.fillPath(fill, ground);
        QPen pen(colors.color(ColorRole::eventCardOutline), outlineWidth);
        // Qt measures dashes in pen widths.
        pen.setDashPattern({dash / outlineWidth, dash / outlineWidth});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(fill);
    } else {
        painter.fillPath(slip, ground);
    }
    // The bar and fold are placed as square-cornered boxes, so this clip rounds them to the slip;
    // intersecting keeps any clip the caller set.
    painter.setClipPath(slip, Qt::IntersectClip);
    if (look.bar)
        painter.fillRect(QRectF(box.left(), box.top(), barWidth, box.height()),
                         QColor::fromRgba(look.theme.barColor));
    if (look.fold) {
        // The fold shows the page the cards lie on.
        const QColor page = colors.color(ColorRole::chatPageBackground);
        look.theme.memoFold(page).paint(
            painter, QRectF(box.right() - foldSide, box.bottom() - foldSide, foldSide, foldSide));
    }
    painter.restore();
}
