/*
 * Draws styled text through a `TextBlock` that is built when first needed and then kept. Setters
 * and `refresh` drop the block, and the next size query or paint builds it again from the text,
 * the merged style, the runs and the text scale. A change to anything the block is made from must
 * therefore reset it, or the old text stays on screen.
 */
#include "widgets/general/text/overflow_text.h"

#include "widgets/corvane_theme.h"
#include "widgets/view/media_query.h"

#include <QPainter>

#include <cmath>

namespace {

QTextCharFormat charFormatOf(const TextStyle &style, double scale)
{
    QTextCharFormat format;
    format.setFont(style.font(scale));
    // Without a colour of its own the format sets none.
    if (style.color)
        format.setForeground(*style.color);
    return format;
}

} // namespace

OverflowText::OverflowText(const QString &text, TextStyle style, QWidget *parent)
    : WatchingWidget(parent), m_text(text), m_style(std::move(style))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void OverflowText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_block.reset();
    updateGeometry();
    update();
    notifyAccessibleNameChanged(this);
}

void OverflowText::setTextStyle(TextStyle style)
{
    m_style = std::move(style);
    m_block.reset();
    updateGeometry();
    update();
}

void OverflowText::setRuns(QList<Run> runs)
{
    m_runs = std::move(runs);
    m_block.reset();
    updateGeometry();
    update();
}

void OverflowText::setSoftWrap(bool wrap)
{
    m_softWrap = wrap;
    m_block.reset();
    // `sizePolicy()` returns a copy, so the changed flag counts only once it is set back. It is
    // kept in step with `hasHeightForWidth()`.
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void OverflowText::setMaxLines(std::optional<int> lines)
{
    m_maxLines = lines;
    m_block.reset();
    updateGeometry();
    update();
}

void OverflowText::setOverflow(TextOverflow overflow)
{
    m_overflow = overflow;
    m_block.reset();
    update();
}

void OverflowText::refresh()
{
    // The theme, its palette or the text scale may have changed.
    m_block.reset();
    // The result is not used: this lookup listens for changes of the text scale, which the one in
    // `textScale` does not.
    MediaQuery::of(this);
    updateGeometry();
    update();
}

double OverflowText::textScale() const
{
    return MediaQuery::of(const_cast<OverflowText *>(this), false).textScaleFactor();
}

TextStyle OverflowText::resolvedStyle() const
{
    return CorvaneTheme::of(this).textTheme.bodyMedium().merge(m_style);
}

QColor OverflowText::textColor() const
{
    const TextStyle style = resolvedStyle();
    return style.color ? *style.color : palette().color(QPalette::WindowText);
}

// The reference holds only until the next reset of `m_block`, so it must not be kept across a
// setter or `refresh`.
const TextBlock &OverflowText::block() const
{
    if (m_block)
        return *m_block;
    const double scale = textScale();
    TextStyle base = resolvedStyle();
    if (!base.color)
        base.color = palette().color(QPalette::WindowText);
    QList<QTextLayout::FormatRange> formats;
    // Each run is merged over the full base style, so what it leaves unset, such as the font size,
    // follows the text around it.
    for (const Run &run : m_runs)
        formats.append({run.start, run.length, charFormatOf(base.merge(run.style), scale)});
    m_block.emplace(m_text, base.font(scale), *base.color,
                    TextBlockOptions{m_softWrap, m_maxLines, m_overflow}, std::move(formats));
    return *m_block;
}

int OverflowText::heightForWidth(int width) const
{
    return block().height(width);
}

QSize OverflowText::sizeHint() const
{
    const QSizeF natural = block().naturalSize();
    // Rounded up with a spare pixel of width: 80.2 by 18.5 gives 82 by 19.
    return QSize(int(std::ceil(natural.width())) + 1, int(std::ceil(natural.height())));
}

QSize OverflowText::minimumSizeHint() const
{
    // A minimum width of 0 lets a layout squeeze the text, which is then cut by `overflow`.
    return QSize(0, sizeHint().height());
}

void OverflowText::paintEvent(QPaintEvent *)
{
    const TextBlock &text = block();
    const TextBlock::Laid &laid = text.layOut(width());
    // `isCut` and `shownLines` are updated only here, so they describe the last paint and not a
    // text set since.
    m_cut = laid.cut;
    m_shownLines = laid.lines;
    // Centres the text vertically: 18 high in a height of 40 starts at 11. Text taller than the
    // widget starts at 0, so its first lines stay visible.
    const double offsetY = std::max(0.0, (height() - laid.height) / 2.0);
    QPainter painter(this);
    painter.setClipRect(rect());
    text.paint(painter, QPointF(0, offsetY), width(), devicePixelRatioF());
}
