/*
 * Wraps items into lines, with arrange doing the geometry and the layout's overrides feeding it.
 * heightForWidth and setGeometry pass it the same item sizes and spacings, so the height promised
 * for a width matches the places given later. The size list keeps one entry per item, an invalid
 * one for a hidden item, so that places and items share an index.
 */
#include "widgets/general/layout/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int spacing, int lineSpacing)
    : QLayout(parent), m_spacing(spacing), m_lineSpacing(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items. takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

// Example with width 100, spacing 10 and line spacing 5: items of 40x20 and 40x30 end at 90 and
// share a line, where the first moves down by 5 to be centred. The next, 50x10, would start at
// 100, so it opens a line at y 35, and the height used is 45.
QList<QRect> FlowLayout::arrange(const QList<QSize> &items, int width, int spacing, int lineSpacing,
                                 int *height)
{
    QList<QRect> rects(items.size());
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    int lineStart = 0;
    const auto closeLine = [&](int end) {
        // Centre the items of the line in its height.
        for (int i = lineStart; i < end; ++i) {
            if (!items[i].isEmpty())
                rects[i].moveTop(y + (lineHeight - rects[i].height()) / 2);
        }
    };
    for (int i = 0; i < items.size(); ++i) {
        const QSize size = items[i];
        if (size.isEmpty())
            continue;
        const int itemWidth = std::min(size.width(), std::max(0, width));
        // x is still 0 for the first item of a line, so an item as wide as the layout does not
        // leave an empty line above itself.
        if (x > 0 && x + itemWidth > width) {
            closeLine(i);
            y += lineHeight + lineSpacing;
            x = 0;
            lineHeight = 0;
            lineStart = i;
        }
        rects[i] = QRect(x, y, itemWidth, size.height());
        x += itemWidth + spacing;
        lineHeight = std::max(lineHeight, size.height());
    }
    // No later item closes the last line, so it is centred here.
    closeLine(int(items.size()));
    if (height)
        *height = y + lineHeight;
    return rects;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QList<QSize> FlowLayout::itemSizes() const
{
    QList<QSize> sizes;
    for (QLayoutItem *item : m_items) {
        const bool hidden = item->widget() && item->widget()->isHidden();
        sizes.append(hidden ? QSize() : item->sizeHint());
    }
    return sizes;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    int height = 0;
    arrange(itemSizes(), width - margins.left() - margins.right(), m_spacing, m_lineSpacing,
            &height);
    return height + margins.top() + margins.bottom();
}

QSize FlowLayout::sizeHint() const
{
    // All on one line.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QSize &size : itemSizes()) {
        if (size.isEmpty())
            continue;
        width += size.width();
        height = std::max(height, size.height());
        ++shown;
    }
    width += std::max(0, shown - 1) * m_spacing;
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(),
                 height + margins.top() + margins.bottom());
}

// Only heights count: arrange cuts an item to the width it gets, so the items set no lower bound
// on the width.
QSize FlowLayout::minimumSize() const
{
    QSize least;
    for (const QSize &size : itemSizes())
        least = least.expandedTo(QSize(0, size.height()));
    const QMargins margins = contentsMargins();
    return least + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect inside = rect.marginsRemoved(contentsMargins());
    const QList<QRect> places =
        arrange(itemSizes(), inside.width(), m_spacing, m_lineSpacing, nullptr);
    for (int i = 0; i < m_items.size(); ++i) {
        if (!places[i].isNull())
            m_items[i]->setGeometry(places[i].translated(inside.topLeft()));
    }
}
