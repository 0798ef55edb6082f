/*
 * Paints one chat bubble part by part, taking places from the `ChatBubbleLayout` and the state of
 * the washes from an `Ink` copied at construction. `paintBox` has to come first: it lays the
 * ground that the other parts draw over and stores the fill that the focus rings are given.
 * `paintHeader` draws the washes of the picture, the name and "more" itself through `paintInk`;
 * another button, such as the read spot, needs its own call. `paintText` and `paintNotes` fill the
 * room below, and `paintLinkFocus` takes its place from the ink, not from the layout.
 */
#include "widgets/general/chat/chat_bubble_painter.h"

#include "widgets/corvane_theme.h"
#include "widgets/focus_ring.h"
#include "widgets/general/chat/corvane_html.h"
#include "widgets/painting/rounded_rectangle_border.h"
#include "widgets/svg/icons_widgets.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStaticText>

#include <algorithm>
#include <cmath>

namespace {

// A box with its top and bottom corners each round (`radius`) or square.
QPainterPath chatBubblePath(const QRectF &box, bool topRounded, bool bottomRounded, double radius)
{
    const double top = topRounded ? radius : 0;
    const double bottom = bottomRounded ? radius : 0;
    return RoundedRectangleBorder::pathWithCorners(box, {top, top, bottom, bottom});
}

// A picture drawn as large as it states, at most `room`, centred in `box`.
void chatBubbleIcon(QPainter &painter, const SvgPicture &picture, const QRectF &box, QSizeF room)
{
    if (picture.isNull())
        return;
    QSizeF size = picture.sizeHint();
    // A picture that fits keeps its own size and is not enlarged: 16 by 16 stays so in a room of
    // 20 by 20. One too large either way shrinks in proportion, so 40 by 20 becomes 20 by 10. A
    // picture that states no size takes the whole room, as an empty size has no proportions to
    // scale.
    if (size.isEmpty() || size.width() > room.width() || size.height() > room.height())
        size = (size.isEmpty() ? room : size).scaled(room, Qt::KeepAspectRatio);
    picture.paint(painter,
                  QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                         size.width(), size.height()));
}

} // namespace

// The painter, the theme and the layout are held by reference and must outlive this object; the
// ink is copied, so later changes to the caller's own don't show.
ChatBubblePainter::ChatBubblePainter(QPainter &painter, const ThemeData &theme,
                                     const ChatBubbleLayout &places, const Ink &ink)
    : m_painter(painter), m_theme(theme), m_places(places), m_ink(ink)
{
    m_painter.setRenderHint(QPainter::Antialiasing);
}

void ChatBubblePainter::paintBox(const QColor &fill, double seamWidth, bool failed)
{
    using Seams = ChatBubbleLayout::Seams;
    const ChatBubbleLayout::Joins &joins = m_places.measures().joins;
    const QRectF box = m_places.boxRect();
    // Kept for `paintInk` and `paintLinkFocus`, which hand it to the focus ring; before this call
    // it is an invalid colour.
    m_fill = fill;
    m_painter.fillPath(chatBubblePath(box, joins.topRounded, joins.bottomRounded, cornerRadius),
                       fill);

    if (joins.seams != Seams::none) {
        QPen pen(m_theme.color(ColorRole::chatBubbleSeam), seamWidth);
        // Qt's default square cap would lengthen each dash by a pen width and eat into the gaps.
        pen.setCapStyle(Qt::FlatCap);
        // Dash and gap lengths are counted in pen widths.
        pen.setDashPattern({seamDash / seamWidth, seamDash / seamWidth});
        // `seamWidth` must be above zero here, since the pattern divides by it. A seam 0.5 wide
        // gets dashes of 2 / 0.5 = 4 pen widths, which is again 2 units long, so the dashes keep
        // their length at any width.
        m_painter.setPen(pen);
        m_painter.save();
        // From here on coordinates count from the box's corner, which is how `bottomSeamStart` is
        // given.
        m_painter.translate(box.topLeft());
        // Each line lies just inside its edge, so the neighbouring bubble does not cover it.
        const double half = seamWidth / 2;
        if (joins.seams == Seams::top || joins.seams == Seams::both)
            m_painter.drawLine(QPointF(0, half), QPointF(box.width(), half));
        if (joins.seams == Seams::bottom || joins.seams == Seams::both)
            m_painter.drawLine(QPointF(joins.bottomSeamStart, box.height() - half),
                               QPointF(box.width(), box.height() - half));
        m_painter.restore();
    }

    if (failed) {
        // A post the service refused must not pass for a sent message.
        const double line = 1.5;
        // The outline goes over the seams, so a failed post in the middle of a run is still framed
        // on all four sides.
        m_painter.setPen(QPen(m_theme.color(ColorRole::chatBubbleFailed), line));
        // `drawPath` also fills with the current brush, which would cover the box just painted.
        m_painter.setBrush(Qt::NoBrush);
        // A stroke lies half on each side of its path, so the path moves in by 0.75 to keep the
        // whole line within the box. The radius shrinks by the same amount, from 6 to 5.25, so the
        // curve stays parallel to the box's corner.
        m_painter.drawPath(chatBubblePath(box.adjusted(line / 2, line / 2, -line / 2, -line / 2),
                                          joins.topRounded, joins.bottomRounded,
                                          cornerRadius - line / 2));
    }
}

void ChatBubblePainter::paintHeader(const QPixmap &avatar, const QStaticText &name,
                                    const QString &time, const QList<Mark> &marks,
                                    const QColor &fill, const QColor &text)
{
    m_painter.setFont(m_places.measures().font);
    if (m_places.measures().showsAuthor) {
        const QRect picture = m_places.avatarRect();
        m_painter.drawPixmap(picture.topLeft(), avatar);
        // Half the picture's size, 18 of 36, turns the rounded wash into a circle.
        paintInk(Spot::avatar, picture, ChatBubbleLayout::avatarSize / 2.0);
        const QRect line = m_places.nameRect();
        m_painter.save();
        // The name is drawn at its full width, so the clip keeps a long one from running out of
        // the bubble.
        m_painter.setClipRect(m_places.contentRect());
        m_painter.setPen(text);
        // The text starts `nameLead` further right, leaving the busy mark's room free, while the
        // wash below covers that room too.
        m_painter.drawStaticText(line.topLeft() + QPoint(m_places.measures().nameLead, 0), name);
        paintInk(Spot::name, line, nameInkRadius);
        m_painter.restore();
    }

    // The strip of time and marks: a fade from the bubble's colour at nothing to the full
    // colour, then the full colour, so a long name fades out under it.
    const double fade = ChatBubbleLayout::fadeWidth;
    // The strip is painted after the name because it has to cover it; the time, the marks and
    // "more" then go on top of the strip. Drawn in another order, a long name would run through
    // them.
    const QRectF strip(m_places.stripRect());
    QLinearGradient ramp(strip.left(), 0, strip.left() + fade, 0);
    // The clear end is the same colour with no alpha, so only the strength changes along the ramp
    // and no other tint creeps in.
    QColor clear = fill;
    clear.setAlpha(0);
    ramp.setColorAt(0, clear);
    ramp.setColorAt(1, fill);
    m_painter.fillRect(QRectF(strip.left(), strip.top(), fade, strip.height()), ramp);
    // The solid part starts where the ramp ends, 12 from the strip's left edge, so the two meet
    // without overlapping.
    m_painter.fillRect(strip.adjusted(fade, 0, 0, 0), fill);

    m_painter.setPen(text);
    m_painter.drawText(m_places.timeRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       time);
    const QSizeF markRoom(ChatBubbleLayout::markSize, ChatBubbleLayout::markSize);
    // A mark's index in the list picks its place, so the list should be as long as the `markCount`
    // the layout was measured with.
    for (int i = 0; i < marks.size(); ++i)
        chatBubbleIcon(m_painter, marks[i].picture, m_places.markRect(i), markRoom);
    const QRect more = m_places.moreRect();
    chatBubbleIcon(m_painter, IconsWidgets::moreHorizontal().svg(), more,
                   QSizeF(moreIconRoom, moreIconRoom));
    paintInk(Spot::more, more, ChatBubbleLayout::moreSize / 2.0);
}

void ChatBubblePainter::paintText(const CorvaneHtml &body, const QColor &color, const QRect &clip)
{
    const QRect box = m_places.textRect();
    // Text outside the area being repainted is skipped altogether; otherwise the body gets the
    // clip too and can leave out what lies beyond it.
    if (clip.intersects(box))
        body.paint(m_painter, box.topLeft(), box.width(), color, clip);
}

void ChatBubblePainter::paintNotes()
{
    const ChatBubbleLayout::Measures &measures = m_places.measures();
    // Set anew so that the notes don't depend on the font left by whatever was painted before. It
    // is the font in the measures, and wrapping with another could give more lines than the places
    // were made for.
    m_painter.setFont(measures.font);
    if (!measures.failureText.isEmpty()) {
        m_painter.setPen(m_theme.color(ColorRole::chatBubbleFailed));
        m_painter.drawText(m_places.failureRect(), Qt::AlignLeft | Qt::TextWordWrap,
                           measures.failureText);
    }
    if (!measures.debugText.isEmpty()) {
        m_painter.setPen(m_theme.color(ColorRole::chatBubbleDebugText));
        m_painter.drawText(m_places.debugRect(), Qt::AlignLeft | Qt::TextWordWrap,
                           measures.debugText);
    }
}

void ChatBubblePainter::paintLinkFocus()
{
    if (m_ink.focused != Spot::link || m_ink.focusedBox.isEmpty())
        return;
    QPainterPath shape;
    // The wash is a little larger than the link, 2 at each side and 1 above and below, so that it
    // doesn't touch the letters: a box 50 by 16 gets a wash 54 by 18.
    shape.addRoundedRect(QRectF(m_ink.focusedBox).adjusted(-2, -1, 2, 1), 3, 3);
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(Qt::NoPen);
    m_painter.fillPath(shape, m_theme.color(ColorRole::focusWash));
    m_painter.restore();
    // The ring gets a function instead of a finished path, so it can ask for the same rounded
    // shape at the box it chooses. Box and corners must match the wash above.
    FocusRing::paint(
        m_painter,
        [](const QRectF &box) {
            QPainterPath path;
            path.addRoundedRect(box, 3, 3);
            return path;
        },
        QRectF(m_ink.focusedBox).adjusted(-2, -1, 2, 1), m_theme, m_fill);
}

void ChatBubblePainter::paintInk(Spot spot, const QRectF &box, double radius)
{
    const bool hovered = m_ink.hovered == spot;
    const bool pressed = m_ink.pressed == spot;
    const bool splashing = m_ink.splash == spot;
    const bool focused = m_ink.focused == spot;
    // Most calls end here, before a path is built or the painter's state saved.
    if (!hovered && !pressed && !splashing && !focused)
        return;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(Qt::NoPen);
    if (focused) {
        m_painter.fillPath(shape, m_theme.color(ColorRole::focusWash));
        FocusRing::paint(
            m_painter,
            [radius](const QRectF &at) {
                QPainterPath path;
                path.addRoundedRect(at, radius, radius);
                return path;
            },
            box, m_theme, m_fill);
    }
    // The washes add up: a part that is hovered and pressed gets both, one over the other.
    if (hovered)
        m_painter.fillPath(shape, m_theme.color(ColorRole::hoverWash));
    if (pressed)
        m_painter.fillPath(shape, m_theme.color(ColorRole::highlightWash));
    if (splashing) {
        // The ripple grows until it covers the farthest corner of the part.
        const QPointF centre = m_ink.centre;
        double reach = 0;
        // The farthest corner depends on where the press fell. In a box 40 by 40, a press at the
        // middle reaches about 28.3, one in a corner about 56.6; at a progress of 0.5 the circle
        // has half that radius.
        for (const QPointF corner :
             {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            reach = std::max(reach, std::hypot(corner.x() - centre.x(), corner.y() - centre.y()));
        QColor splash = m_theme.color(ColorRole::splashWash);
        // The fade scales the theme's own alpha instead of replacing it: a wash of 0.2 at half
        // opacity is drawn at 0.1.
        splash.setAlphaF(float(splash.alphaF() * m_ink.opacity));
        // The circle outgrows the part before it covers the corners, so it is cut to the part's
        // rounded shape. The `restore` below lifts this clip again.
        m_painter.setClipPath(shape);
        m_painter.setBrush(splash);
        m_painter.drawEllipse(centre, reach * m_ink.progress, reach * m_ink.progress);
    }
    m_painter.restore();
}
