/*
 * Keeps views only for the rows around the viewport and places them by hand. New padding, a
 * resize, a scroll and a row's own layout request all end in layOutRows, which repeats placeRows
 * until a pass raises no further request. A pass measures the row height, sets the scroll bar from
 * it, then retires and builds rows by the bar's value, so that order matters. Nothing is built
 * before the first layout.
 */
#include "widgets/general/scroll/lazy_row_list.h"

#include "widgets/corvane_theme.h"
#include "widgets/view/retired_views.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

LazyRowList::LazyRowList(int count, RowBuilder builder, QWidget *parent)
    : QAbstractScrollArea(parent), m_count(std::max(0, count)), m_builder(std::move(builder))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

void LazyRowList::setPadding(QMargins padding)
{
    m_padding = padding;
    layOutRows();
}

// Counts from the top of the content, not of the view: with 10 of top padding and rows of 40, row
// 3 starts at 10 + 3 * 41 = 133. `m_count` is a valid index here and gives the spot one divider
// past the last row.
int LazyRowList::rowTop(int index) const
{
    return m_padding.top() + index * (m_rowHeight + dividerThickness);
}

void LazyRowList::scrollToRow(int index)
{
    verticalScrollBar()->setValue(rowTop(std::clamp(index, 0, std::max(0, m_count - 1))));
}

QWidget *LazyRowList::build(int index)
{
    QWidget *row = m_builder ? m_builder(this, index) : nullptr;
    if (!row)
        row = new QWidget;
    row->setParent(viewport());
    // A row that asks for another size (its text grew) changes the height of every row.
    row->installEventFilter(this);
    row->show();
    m_rows.insert(index, row);
    return row;
}

void LazyRowList::measure()
{
    const int width = std::max(0, viewport()->width() - m_padding.left() - m_padding.right());
    // The topmost built row is the sample, as the map is sorted by index. With none built, row 0
    // is made just to be measured, and placeRows retires it if the view stands elsewhere. An empty
    // list keeps its old height.
    QWidget *sample = m_rows.isEmpty() ? (m_count > 0 ? build(0) : nullptr) : m_rows.first();
    if (!sample)
        return;
    m_rowHeight = std::max(1, sample->hasHeightForWidth() ? sample->heightForWidth(width)
                                                          : sample->sizeHint().height());
}

void LazyRowList::layOutRows()
{
    // Asked again while at it (the scroll bar came or went and the viewport changed width):
    // once more when done.
    if (m_layingOut) {
        m_again = true;
        return;
    }
    m_layingOut = true;
    do {
        m_again = false;
        placeRows();
    } while (m_again);
    m_layingOut = false;
}

void LazyRowList::placeRows()
{
    measure();
    const int total = m_count == 0 ? m_padding.top() + m_padding.bottom()
                                   : rowTop(m_count) - dividerThickness + m_padding.bottom();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // A turn of the wheel moves half a row: rows stay easy to follow.
    bar->setSingleStep(std::max(1, m_rowHeight / 2));
    bar->setRange(0, std::max(0, total - viewport()->height()));
    // Read after setRange, which may have cut the value to a shorter range.
    const int offset = bar->value();
    const int step = m_rowHeight + dividerThickness;
    // One row more on each side: at offset 500 with top padding 10, step 41 and a view 200 high,
    // rows 11 to 16 show; first is 490 / 41 - 1 = 10 and last, one past the end, is 690 / 41 + 2 =
    // 18.
    const int first = std::max(0, (offset - m_padding.top()) / step - 1);
    const int last =
        std::min(m_count, (offset + viewport()->height() - m_padding.top()) / step + 2);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it.key() < first || it.key() >= last) {
            // Dropped after the event in hand: it may be the one a press went to.
            RetiredViews::retire(it.value());
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    const int width = std::max(0, viewport()->width() - m_padding.left() - m_padding.right());
    for (int index = first; index < last; ++index) {
        QWidget *row = m_rows.value(index);
        if (!row)
            row = build(index);
        row->setGeometry(m_padding.left(), rowTop(index) - offset, width, m_rowHeight);
    }
    // The dividers are the viewport's own painting and must follow the rows.
    viewport()->update();
}

void LazyRowList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layOutRows();
}

// The deltas are not needed: a pass places the rows from the bar's value.
void LazyRowList::scrollContentsBy(int, int)
{
    layOutRows();
}

bool LazyRowList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        auto *row = qobject_cast<QWidget *>(watched);
        if (row && m_rows.key(row, -1) >= 0)
            layOutRows();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool LazyRowList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Paint)
        paintDividers();
    else if (event->type() == QEvent::Resize)
        layOutRows();
    return QAbstractScrollArea::viewportEvent(event);
}

void LazyRowList::paintDividers()
{
    QPainter painter(viewport());
    const QColor color = CorvaneTheme::of(this).color(ColorRole::divider);
    const int offset = verticalScrollBar()->value();
    const int right = viewport()->width() - m_padding.right();
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (it.key() + 1 >= m_count)
            continue;
        const int y = rowTop(it.key()) + m_rowHeight - offset;
        painter.fillRect(QRect(m_padding.left(), y, right - m_padding.left(), dividerThickness),
                         color);
    }
}
