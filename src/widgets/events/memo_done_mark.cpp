/*
 * Draws a small tappable mark whose picture, tooltip and tap action all follow from the state
 * given to setLook(). The constructor calls it once with an open, not owned state, so the mark
 * takes no taps until a caller sets the real one. Painting only reads the stored state.
 */
#include "widgets/events/memo_done_mark.h"

#include "widgets/color_role.h"
#include "widgets/corvane_theme.h"

#include <QPainter>
#include <QPainterPath>

MemoDoneMark::MemoDoneMark(Action onTap, QWidget *parent)
    : InkWell(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("doneMark"));
    setFixedSize(boxSize, boxSize);
    setLook(false, false, QColor(), QColor());
}

void MemoDoneMark::setLook(bool done, bool owner, const QColor &thumb, const QColor &bar)
{
    m_done = done;
    m_owner = owner;
    m_thumb = thumb;
    m_bar = bar;
    const QString tip = done ? QStringLiteral("Mark undone") : QStringLiteral("Mark done");
    setToolTip(tip);
    setAccessibleName(tip);
    // m_onTap itself stays untouched, so a later call with `owner` true brings the tap back.
    setOnTap(owner ? m_onTap : Action());
    update();
}

QSize MemoDoneMark::sizeHint() const
{
    return QSize(boxSize, boxSize);
}

void MemoDoneMark::paintSurface(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_done) {
        // The folded corner, 24 square at the top right of the box.
        painter.save();
        // Moves the origin to the corner's left edge, x = 40 - 24 = 16, so both paths count from 0
        // to 24. They share the diagonal from (0, 0) to (24, 24).
        painter.translate(width() - cornerSize, 0);
        QPainterPath fold;
        fold.moveTo(0, 19);
        fold.cubicTo(0, 21.7614, 2.23858, 24, 5, 24);
        fold.lineTo(24, 24);
        fold.lineTo(0, 0);
        fold.closeSubpath();
        painter.fillPath(fold, m_thumb);
        QPainterPath rest;
        rest.moveTo(24, 0);
        rest.lineTo(0, 0);
        rest.lineTo(24, 24);
        rest.closeSubpath();
        painter.fillPath(rest, m_bar);
        painter.restore();
        return;
    }
    if (!m_owner)
        return;
    // Three open arcs, one inside the other, centred.
    const ThemeData &theme = CorvaneTheme::of(this);
    // In a 40 square box this starts at (9, 9.5); the sizes are floating point, so the half is
    // kept.
    const QRectF box(QPointF((width() - arcsSize.width()) / 2, (height() - arcsSize.height()) / 2),
                     arcsSize);
    const QColor colours[] = {theme.color(ColorRole::memoDoneArcOuter),
                              theme.color(ColorRole::memoDoneArcInner),
                              theme.color(ColorRole::memoDoneArcInner)};
    for (int ring = 0; ring < 3; ++ring) {
        // Insets of 1, 5 and 9 leave arcs 20, 12 and 4 wide; the first 1 keeps half of the 2 wide
        // pen inside the box.
        const double inset = 1 + ring * 4;
        QPen pen(colours[ring], 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Angles are in sixteenths of a degree, counterclockwise from three o'clock: from 30 to
        // 330 degrees, which leaves a gap of 60 on the right.
        painter.drawArc(box.adjusted(inset, inset, -inset, -inset), 30 * 16, 300 * 16);
    }
}
