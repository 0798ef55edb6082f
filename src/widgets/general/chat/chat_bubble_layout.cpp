/*
 * Works out where the parts of a chat bubble lie, and which part a point hits, from given
 * measures, the text and a size. The joins set the outer margin, contentMargins adds padding and
 * seam inset, and most rects hang off the resulting content rect: a header, then text, failure and
 * debug lines below it. Nothing is cached; each call computes its rects again. height() adds up
 * the same parts that the rects stack, so the two must change together.
 */
#include "widgets/general/chat/chat_bubble_layout.h"

#include "widgets/general/chat/corvane_html.h"

#include <QFontMetrics>

#include <algorithm>
#include <climits>
#include <cmath>

// A side that joins a neighbour loses its margin of 6 and its rounding. The start of the bottom
// seam is changed only when both sides join; otherwise it keeps its default.
ChatBubbleLayout::Joins ChatBubbleLayout::joinsOf(bool joinsAbove, bool joinsBelow)
{
    Joins joins;
    joins.margin = QMargins(12, joinsAbove ? 0 : 6, 12, joinsBelow ? 0 : 6);
    joins.topRounded = !joinsAbove;
    joins.bottomRounded = !joinsBelow;
    if (joinsAbove && joinsBelow) {
        joins.seams = Seams::both;
        joins.bottomSeamStart = bottomSeamStartJoined;
    } else if (joinsAbove) {
        joins.seams = Seams::top;
    } else if (joinsBelow) {
        joins.seams = Seams::bottom;
    }
    return joins;
}

bool ChatBubbleLayout::isButton(Spot spot)
{
    return spot == Spot::avatar || spot == Spot::name || spot == Spot::more ||
           spot == Spot::readSpot;
}

// Only the address of the text is kept, so the text must outlive the layout.
ChatBubbleLayout::ChatBubbleLayout(Measures measures, const CorvaneHtml &text, QSize size)
    : m_measures(std::move(measures)), m_text(&text), m_size(size)
{}

QMargins ChatBubbleLayout::contentMargins() const
{
    const Joins &joins = m_measures.joins;
    QMargins margins = joins.margin + padding;
    // One seam insets all four sides, so the content is equally wide whichever side is joined.
    if (joins.seams != Seams::none)
        margins += QMargins(seamInset, seamInset, seamInset, seamInset);
    return margins;
}

QRectF ChatBubbleLayout::boxRect() const
{
    return QRectF(QPointF(), QSizeF(m_size)).marginsRemoved(m_measures.joins.margin.toMarginsF());
}

QRect ChatBubbleLayout::contentRect() const
{
    return QRect(QPoint(), m_size).marginsRemoved(contentMargins());
}

QRect ChatBubbleLayout::headerRect() const
{
    const QRect content = contentRect();
    return QRect(content.left(), content.top(), content.width(), headerHeight());
}

int ChatBubbleLayout::headerHeight() const
{
    const int line = m_measures.lineHeight;
    // Without an author the row may shrink to blankHeight, but not below the more button or a line
    // of text.
    const int author =
        m_measures.showsAuthor ? std::max(avatarSize, line) + 2 * authorPadding : blankHeight;
    return std::max({author, moreSize, line});
}

int ChatBubbleLayout::stripWidth() const
{
    // In order from left to right: the fade, the time, the marks and the more button, with the
    // gaps between them.
    return fadeWidth + timeGap + m_measures.timeWidth + markGap + m_measures.markCount * markSize +
           moreSize;
}

QRect ChatBubbleLayout::stripRect() const
{
    const QRect content = contentRect();
    const int width = std::min(content.width(), stripWidth());
    // QRect's right() is the last pixel inside, hence the + 1. With content from 20 and 200 wide,
    // right() is 219, and a strip of 80 starts at 220 - 80 = 140.
    return QRect(content.right() + 1 - width, content.top(), width, headerHeight());
}

int ChatBubbleLayout::plainHeight(const QString &text, int width) const
{
    // An absent failure or debug text must add nothing to the bubble's height.
    if (text.isEmpty())
        return 0;
    // The height given is practically unlimited, so only the width makes the text wrap; half of
    // INT_MAX leaves room for sums on the rect's edges.
    return QFontMetrics(m_measures.font)
        .boundingRect(QRect(0, 0, std::max(1, width), INT_MAX / 2),
                      Qt::AlignLeft | Qt::TextWordWrap, text)
        .height();
}

QRect ChatBubbleLayout::avatarRect() const
{
    if (!m_measures.showsAuthor)
        return {};
    const QRect content = contentRect();
    return QRect(content.left(), content.top() + (headerHeight() - avatarSize) / 2, avatarSize,
                 avatarSize);
}

QRect ChatBubbleLayout::nameRect() const
{
    if (!m_measures.showsAuthor)
        return {};
    const QRect content = contentRect();
    const int height = m_measures.lineHeight;
    return QRect(content.left() + avatarSize + avatarGap,
                 content.top() + (headerHeight() - height) / 2,
                 m_measures.nameLead + m_measures.nameWidth, height);
}

QRect ChatBubbleLayout::timeRect() const
{
    const QRect strip = stripRect();
    const int height = m_measures.lineHeight;
    return QRect(strip.left() + fadeWidth + timeGap, strip.top() + (strip.height() - height) / 2,
                 m_measures.timeWidth, height);
}

QRect ChatBubbleLayout::markRect(int index) const
{
    // An empty rect contains no point, so a bad index cannot be hit.
    if (index < 0 || index >= m_measures.markCount)
        return {};
    const QRect time = timeRect();
    return QRect(time.right() + 1 + markGap + index * markSize,
                 contentRect().top() + (headerHeight() - markSize) / 2, markSize, markSize);
}

QRect ChatBubbleLayout::moreRect() const
{
    const QRect content = contentRect();
    return QRect(content.right() + 1 - moreSize, content.top() + (headerHeight() - moreSize) / 2,
                 moreSize, moreSize);
}

QRect ChatBubbleLayout::textRect() const
{
    const QRect content = contentRect();
    const int width = std::max(1, content.width());
    return QRect(content.left(), content.top() + headerHeight(), width,
                 m_text->heightForWidth(width));
}

QRect ChatBubbleLayout::failureRect() const
{
    if (m_measures.failureText.isEmpty())
        return {};
    const QRect text = textRect();
    return QRect(text.left(), text.bottom() + 1, text.width(),
                 plainHeight(m_measures.failureText, text.width()));
}

QRect ChatBubbleLayout::debugRect() const
{
    if (m_measures.debugText.isEmpty())
        return {};
    const QRect text = textRect();
    // Debug text moves up directly under the message when there is no failure line between them.
    const int top =
        m_measures.failureText.isEmpty() ? text.bottom() + 1 : failureRect().bottom() + 1;
    return QRect(text.left(), top, text.width(), plainHeight(m_measures.debugText, text.width()));
}

QRect ChatBubbleLayout::readSpotRect() const
{
    // Measured from the outer margin alone, so the spot sits in the box's corner, over the
    // padding.
    const QMargins &margin = m_measures.joins.margin;
    return QRect(m_size.width() - margin.right() - readSpotSize,
                 m_size.height() - margin.bottom() - readSpotSize, readSpotSize, readSpotSize);
}

ChatBubbleLayout::Hit ChatBubbleLayout::hitAt(const QPoint &point) const
{
    // Topmost first: the read spot lies over the text's end, the strip of marks over the name.
    if (readSpotRect().contains(point))
        return {Spot::readSpot, {}, -1};
    if (moreRect().contains(point))
        return {Spot::more, {}, -1};
    if (stripRect().contains(point)) {
        for (int i = 0; i < m_measures.markCount; ++i) {
            if (markRect(i).contains(point))
                return {Spot::mark, {}, i};
        }
        if (timeRect().contains(point))
            return {Spot::time, {}, -1};
        // The fade and the gaps swallow the point; falling through would hit a name that lies
        // beneath the strip.
        return {};
    }
    if (m_measures.showsAuthor) {
        // The avatar is hit as a circle, so the corners of its square do not count.
        const QPointF offset = QPointF(point) - QRectF(avatarRect()).center();
        if (std::hypot(offset.x(), offset.y()) <= avatarSize / 2.0)
            return {Spot::avatar, {}, -1};
        // The name rect has the name's full width, which may run past a narrow bubble, so it is
        // cut to the content here.
        if (nameRect().intersected(contentRect()).contains(point))
            return {Spot::name, {}, -1};
    }
    const QRect text = textRect();
    if (text.contains(point)) {
        // The text looks up links in its own coordinates, from its top left corner.
        const QString href = m_text->anchorAt(QPointF(point - text.topLeft()));
        if (!href.isEmpty())
            return {Spot::link, href, -1};
        return {Spot::text, {}, -1};
    }
    return {};
}

int ChatBubbleLayout::height() const
{
    // Only the width of m_size matters here, so the height can be asked for before it is known.
    // The inner width has the same lower limit of 1 as textRect, which keeps the wrapping equal in
    // both.
    const QMargins margins = contentMargins();
    const int inner = std::max(1, m_size.width() - margins.left() - margins.right());
    return margins.top() + headerHeight() + m_text->heightForWidth(inner) +
           plainHeight(m_measures.failureText, inner) + plainHeight(m_measures.debugText, inner) +
           margins.bottom();
}

QSize ChatBubbleLayout::minimumSize() const
{
    const QMargins margins = contentMargins();
    // Wide enough for the whole strip, so stripRect need not cut it; the message text is not
    // counted in the height.
    return QSize(stripWidth() + margins.left() + margins.right(),
                 margins.top() + headerHeight() + margins.bottom());
}
