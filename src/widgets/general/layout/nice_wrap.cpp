/*
 * Deals items out in order over balanced rows and centres each row. arrange does the geometry for
 * the whole class: heightForWidth and, through it, minimumSize take its height, while setGeometry
 * takes its rectangles. Hidden items are filtered out before it is called. Nothing is cached, so
 * each such query works out the rows again.
 */
#include "widgets/general/layout/nice_wrap.h"

#include <QWidget>

#include <algorithm>

namespace {

// The width of a row of `sizes[first, first + count)` set side by side with gaps.
int niceRowWidth(const QList<QSize> &sizes, qsizetype first, qsizetype count)
{
    int width = 0;
    for (qsizetype i = first; i < first + count; ++i)
        width += sizes[i].width() + (i > first ? NiceWrap::gap : 0);
    return width;
}

} // namespace

// Example: five items 40 wide in a width of 150. One row needs 5 * 40 + 4 * 6 = 224, too much; two
// rows hold 3 and 2 items, 132 and 86 wide, and both fit. They start at x = 9 and x = 32.
NiceWrap::Arrangement NiceWrap::arrange(const QList<QSize> &items, int width)
{
    Arrangement result;
    const qsizetype n = items.size();
    result.size = QSize(std::max(0, width), 0);
    if (n == 0)
        return result;

    // Items per row, row by row.
    QList<qsizetype> rows;
    // Needs no bound on r: n / r falls to 1 when r reaches n at the latest, and that case leaves
    // the loop.
    for (qsizetype r = 1;; ++r) {
        const qsizetype each = n / r;
        rows.clear();
        if (each == 1) {
            // Even two per row do not fit: one row per item, without a width test.
            rows.fill(1, n);
            break;
        }
        // The remainder goes one each to the first rows, so row lengths differ by at most one.
        const qsizetype extra = n % r;
        bool fits = true;
        qsizetype first = 0;
        for (qsizetype row = 0; row < r; ++row) {
            const qsizetype count = each + (row < extra ? 1 : 0);
            rows.append(count);
            // Reaching the width does not fit.
            if (niceRowWidth(items, first, count) >= width)
                fits = false;
            first += count;
        }
        if (fits)
            break;
    }

    result.rowCount = int(rows.size());
    int top = 0;
    qsizetype first = 0;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const qsizetype count = rows[row];
        const int rowWidth = niceRowWidth(items, first, count);
        // An item wider than the layout makes the difference negative; its row then starts at the
        // left edge.
        int x = std::max(0, (width - rowWidth) / 2);
        int rowHeight = 0;
        for (qsizetype i = first; i < first + count; ++i) {
            // This cuts only in rows of one item: a row that passed the width test is narrower
            // than the layout, and so are the items in it.
            const int itemWidth = std::min(items[i].width(), std::max(0, width));
            result.rects.append(QRect(x, top, itemWidth, items[i].height()));
            x += items[i].width() + gap;
            rowHeight = std::max(rowHeight, items[i].height());
        }
        top += rowHeight + (row + 1 < rows.size() ? gap : 0);
        first += count;
    }
    result.size.setHeight(top);
    return result;
}

NiceWrap::NiceWrap(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

NiceWrap::~NiceWrap()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void NiceWrap::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *NiceWrap::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

QList<QLayoutItem *> NiceWrap::shownItems() const
{
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            shown.append(item);
    }
    return shown;
}

QList<QSize> NiceWrap::sizesOf(const QList<QLayoutItem *> &items) const
{
    QList<QSize> sizes;
    for (const QLayoutItem *item : items)
        sizes.append(item->sizeHint());
    return sizes;
}

int NiceWrap::marginsWidth() const
{
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right();
}

int NiceWrap::marginsHeight() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom();
}

int NiceWrap::heightForWidth(int width) const
{
    return arrange(sizesOf(shownItems()), width - marginsWidth()).size.height() + marginsHeight();
}

QSize NiceWrap::sizeHint() const
{
    const QList<QSize> sizes = sizesOf(shownItems());
    int height = 0;
    for (const QSize &size : sizes)
        height = std::max(height, size.height());
    // One more than the row, since a row as wide as the layout does not fit.
    const int width = sizes.isEmpty() ? 0 : niceRowWidth(sizes, 0, sizes.size()) + 1;
    return QSize(width + marginsWidth(), height + marginsHeight());
}

QSize NiceWrap::minimumSize() const
{
    const QList<QSize> sizes = sizesOf(shownItems());
    int width = 0;
    for (const QSize &size : sizes)
        width = std::max(width, size.width());
    // At the width of the widest item, a row holding that item and another reaches the width and
    // fails the test. arrange therefore ends with one item per row, and the height is that of the
    // full stack.
    return QSize(width + marginsWidth(), heightForWidth(width + marginsWidth()));
}

void NiceWrap::setGeometry(const QRect &rect)
{
    // contentsRect is derived from the rectangle this call stores, so the call has to come first.
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    // The same filtered list gives the sizes and receives the places, so rectangle i belongs to
    // item i.
    const QList<QLayoutItem *> items = shownItems();
    const Arrangement arrangement = arrange(sizesOf(items), area.width());
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setGeometry(arrangement.rects[i].translated(area.topLeft()));
}
