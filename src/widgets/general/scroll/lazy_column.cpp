#include "widgets/general/scroll/lazy_column.h"

#include "widgets/view/focus_trap.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// A wheel turn moves three of these, as in a scroll area.
constexpr int lazyColumnSingleStep = 20;
// Changes that move heights in view settle within a few rounds; the bound only guards a row
// that answers another height each time it is asked.
constexpr int lazyColumnRounds = 8;

} // namespace

LazyColumn::LazyColumn(Builder builder, QWidget *parent)
    : QAbstractScrollArea(parent), m_builder(std::move(builder))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No stop of Tab itself: the keyboard goes to its rows, which scroll into view.
    setFocusPolicy(Qt::NoFocus);
    FocusTrap::noteInput();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Only where the keyboard went: a window that gives its first control the focus as it
        // opens leaves the list where it stands.
        if (FocusTrap::keyboardLast())
            showFocused(now);
    });
    viewport()->setAutoFillBackground(false);
    // As in a scroll area of widgets: the rows take their background role, and with it the
    // colour role of their text, from their own parents, not the viewport's "Base".
    viewport()->setBackgroundRole(QPalette::NoRole);
    verticalScrollBar()->setSingleStep(lazyColumnSingleStep);
    m_ahead.setSingleShot(true);
    m_ahead.setInterval(0);
    connect(&m_ahead, &QTimer::timeout, this, &LazyColumn::workAhead);
}

LazyColumn::~LazyColumn()
{
    m_ahead.stop();
    // The rows go after this body, and a focused one hands the focus on as it goes: the list,
    // half gone by then, must not hear of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void LazyColumn::setRows(const QList<Key> &keys)
{
    const Anchor anchor = anchorNow();
    if (std::equal(keys.begin(), keys.end(), m_rows.begin(), m_rows.end(),
                   [](Key key, const Row &row) { return key == row.key; })) {
        layOut(anchor);
        return;
    }
    std::vector<Row> rows;
    rows.reserve(size_t(keys.size()));
    QHash<Key, int> index;
    index.reserve(keys.size());
    std::vector<bool> taken(m_rows.size(), false);
    for (Key key : keys) {
        const int old = m_index.value(key, -1);
        if (old >= 0 && !taken[size_t(old)]) {
            taken[size_t(old)] = true;
            rows.push_back(m_rows[size_t(old)]);
        } else {
            rows.push_back(Row{key});
        }
        index.insert(key, int(rows.size()) - 1);
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (taken[i])
            continue;
        noteHeight(m_rows[i], -1);
        RetiredViews::retire(m_rows[i].view);
    }
    m_rows.swap(rows);
    m_index.swap(index);
    layOut(anchor);
}

void LazyColumn::remeasure(Key key)
{
    const int index = indexOf(key);
    if (index < 0)
        return;
    Row &row = m_rows[size_t(index)];
    noteHeight(row, -1);
    row.width = -1;
    if (!row.view)
        row.height = -1;
    layOut(anchorNow());
}

void LazyColumn::setEstimate(std::function<int(int width)> estimate)
{
    m_estimate = std::move(estimate);
    layOut(anchorNow());
}

void LazyColumn::setEndPadding(int padding)
{
    if (padding == m_endPadding)
        return;
    const Anchor anchor = anchorNow();
    m_endPadding = padding;
    layOut(anchor);
}

QWidget *LazyColumn::viewAt(int index) const
{
    return index >= 0 && index < count() ? m_rows[size_t(index)].view : nullptr;
}

int LazyColumn::builtCount() const
{
    return int(
        std::count_if(m_rows.begin(), m_rows.end(), [](const Row &row) { return row.view; }));
}

int LazyColumn::rowTop(int index) const
{
    return index >= 0 && size_t(index) < m_tops.size() ? m_tops[size_t(index)] : 0;
}

int LazyColumn::contentHeight() const
{
    return m_tops.back() + m_endPadding;
}

bool LazyColumn::isShown(int index) const
{
    if (index < 0 || index >= count())
        return false;
    const int value = verticalScrollBar()->value();
    return m_tops[size_t(index) + 1] > value &&
           m_tops[size_t(index)] < value + viewport()->height();
}

bool LazyColumn::isAtEnd() const
{
    const QScrollBar *bar = verticalScrollBar();
    return bar->value() >= bar->maximum();
}

void LazyColumn::scrollToEnd()
{
    m_stickToEnd = true;
    layOut(Anchor{});
}

void LazyColumn::scrollToRow(int index)
{
    if (index < 0 || index >= count())
        return;
    m_stickToEnd = false;
    layOut(Anchor{false, keyAt(index), 0});
    m_stickToEnd = isAtEnd();
}

void LazyColumn::scrollContentsBy(int, int)
{
    // The column places its rows itself after each of its own changes of the scroll value.
    if (m_laying)
        return;
    m_stickToEnd = isAtEnd();
    layOut(anchorNow());
}

void LazyColumn::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layOut(anchorNow());
}

bool LazyColumn::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // A shown row asks for another size (its text changed, it was marked read): the
        // rows are measured and placed anew.
        layOut(anchorNow());
        return true;
    case QEvent::Resize:
    case QEvent::Show:
        // The scroll bar came or went, or the column shows for the first time.
        layOut(anchorNow());
        return QAbstractScrollArea::viewportEvent(event);
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

LazyColumn::Anchor LazyColumn::anchorNow() const
{
    if (m_stickToEnd || m_rows.empty())
        return Anchor{};
    const int value = verticalScrollBar()->value();
    const auto [first, last] = rowsIn(value, value + 1);
    if (first >= count())
        return Anchor{};
    return Anchor{false, keyAt(first), m_tops[size_t(first)] - value};
}

void LazyColumn::layOut(const Anchor &anchor)
{
    if (m_laying) {
        // A change while the rows are placed (the scroll bar appeared and the view narrowed):
        // they are placed once more when this round ends.
        m_layOutAgain = true;
        return;
    }
    m_laying = true;
    Anchor held = anchor;
    for (int round = 0; round < lazyColumnRounds; ++round) {
        m_layOutAgain = false;
        layOutOnce(held);
        if (!m_layOutAgain)
            break;
        held = m_stickToEnd ? Anchor{} : held;
    }
    m_laying = false;
}

void LazyColumn::layOutOnce(const Anchor &anchor)
{
    QWidget *view = viewport();
    const int width = view->width();
    const int height = view->height();
    if (width != m_width) {
        m_width = width;
        m_measuredSum = 0;
        m_measuredCount = 0;
        for (const Row &row : m_rows)
            noteHeight(row, 1);
    }

    int value = 0;
    std::pair<int, int> shown{0, 0};
    // Rows are built for a column that shows: before, its size is not the one they will get.
    const bool showing = view->isVisible();
    for (int round = 0; showing && round < lazyColumnRounds; ++round) {
        computeTops();
        value = valueFor(anchor);
        shown = rowsIn(value, value + height);
        bool changed = false;
        for (int i = shown.first; i < shown.second; ++i) {
            Row &row = m_rows[size_t(i)];
            if (!row.view) {
                build(row);
                changed = true;
            } else if (measure(row)) {
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    computeTops();
    value = valueFor(anchor);
    shown = rowsIn(value, value + height);

    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, std::max(0, contentHeight() - height));
    bar->setPageStep(std::max(1, height));
    bar->setValue(value);

    const int keepTop = value - int(keepScreens * height);
    const int keepBottom = value + height + int(keepScreens * height);
    bool aheadWork = false;
    for (int i = 0; i < count(); ++i) {
        Row &row = m_rows[size_t(i)];
        if (!row.view)
            continue;
        if (i >= shown.first && i < shown.second) {
            row.view->setGeometry(0, m_tops[size_t(i)] - value, width, heightOf(row));
            if (row.view->isHidden())
                row.view->show();
        } else {
            if (!row.view->isHidden())
                row.view->hide();
            if (m_tops[size_t(i) + 1] <= keepTop || m_tops[size_t(i)] >= keepBottom)
                aheadWork = true;
        }
    }
    chainShown(shown.first, shown.second);
    const auto [aheadFirst, aheadLast] =
        rowsIn(value - int(aheadScreens * height), value + height + int(aheadScreens * height));
    for (int i = aheadFirst; i < aheadLast && !aheadWork; ++i)
        aheadWork = !m_rows[size_t(i)].view;
    if (aheadWork && showing)
        scheduleAhead();
}

int LazyColumn::heightOf(const Row &row) const
{
    return row.height >= 0 ? row.height : meanHeight();
}

int LazyColumn::meanHeight() const
{
    if (m_measuredCount > 0)
        return int(m_measuredSum / m_measuredCount);
    return m_estimate && m_width > 0 ? std::max(1, m_estimate(m_width)) : firstEstimate;
}

void LazyColumn::noteHeight(const Row &row, int sign)
{
    if (row.height < 0 || row.width != m_width)
        return;
    m_measuredSum += sign * row.height;
    m_measuredCount += sign;
}

void LazyColumn::computeTops()
{
    m_tops.resize(m_rows.size() + 1);
    int top = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_tops[i] = top;
        top += heightOf(m_rows[i]);
    }
    m_tops.back() = top;
}

int LazyColumn::valueFor(const Anchor &anchor) const
{
    const int max = std::max(0, contentHeight() - viewport()->height());
    if (anchor.end)
        return max;
    const int index = indexOf(anchor.key);
    const int wanted =
        index >= 0 ? m_tops[size_t(index)] - anchor.offset : verticalScrollBar()->value();
    return std::clamp(wanted, 0, max);
}

std::pair<int, int> LazyColumn::rowsIn(int top, int bottom) const
{
    // The first row that ends below `top`, and the first that starts at or below `bottom`.
    const auto ends = m_tops.begin() + 1;
    const int first = int(std::upper_bound(ends, m_tops.end(), top) - ends);
    const int last =
        int(std::lower_bound(m_tops.begin(), m_tops.end() - 1, bottom) - m_tops.begin());
    return {first, std::max(first, last)};
}

bool LazyColumn::measure(Row &row)
{
    const int before = heightOf(row);
    noteHeight(row, -1);
    int height = row.view->hasHeightForWidth() ? row.view->heightForWidth(m_width) : -1;
    if (height < 0)
        height = row.view->sizeHint().height();
    row.height = std::max(0, height);
    row.width = m_width;
    noteHeight(row, 1);
    return row.height != before;
}

void LazyColumn::build(Row &row)
{
    row.view = m_builder(row.key, viewport());
    // Shown only when placed in view; built ahead it stays hidden, also when the column is
    // shown later.
    row.view->hide();
    // At its width from the start: whatever the view works out on its own (its layout as it is
    // polished) is worked out for the width it will show at.
    row.view->resize(std::max(1, m_width), heightOf(row));
    row.view->ensurePolished();
    measure(row);
}

void LazyColumn::warm(Row &row, bool above)
{
    // The first show of a view polishes and lays out every widget in it and sends them their
    // first move, resize and show events: several milliseconds for a row of a few dozen
    // widgets, more than a frame can spare. Shown once here, out of view, and hidden again,
    // the view later only needs to be placed and painted when it scrolls in.
    const int height = heightOf(row);
    row.view->setGeometry(0, above ? -height : viewport()->height(), std::max(1, m_width), height);
    row.view->show();
    row.view->hide();
}

void LazyColumn::drop(Row &row)
{
    // A row scrolled away may be under the pointer that turned the wheel.
    RetiredViews::retire(row.view);
    row.view = nullptr;
}

void LazyColumn::chainShown(int first, int last)
{
    QList<QWidget *> views;
    for (int i = first; i < last; ++i) {
        if (QWidget *view = m_rows[size_t(i)].view)
            views << view;
    }
    if (views == m_chained)
        return;
    m_chained = views;
    TabOrder::follow(this, views);
}

void LazyColumn::showKeyboard()
{
    showFocused(QApplication::focusWidget());
}

void LazyColumn::showFocused(QWidget *focus)
{
    if (!focus || m_laying || !viewport()->isAncestorOf(focus))
        return;
    const int index = rowHolding(focus);
    if (index < 0)
        return;
    // The part the keyboard stands on, from the row's top; the whole row when the focused
    // control tells none.
    QWidget *view = m_rows[size_t(index)].view;
    const QRect part = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (part.isValid() && !part.isEmpty()) {
        const int from = focus->mapTo(view, part.topLeft()).y();
        showSpan(index, from, from + part.height());
    } else {
        showSpan(index, 0, m_tops[size_t(index) + 1] - m_tops[size_t(index)]);
    }
}

void LazyColumn::showSpan(int index, int from, int to)
{
    // The view less what floats over its bottom.
    const int height = std::max(1, viewport()->height() - m_endPadding);
    const int value = verticalScrollBar()->value();
    const int top = m_tops[size_t(index)] + from;
    const int bottom = m_tops[size_t(index)] + to;
    if (top >= value && bottom <= value + height)
        return;
    m_stickToEnd = false;
    // Its top at the view's top when it comes from above or is taller than the view, else its
    // bottom at the bottom of what shows.
    const bool fromAbove = top < value || bottom - top > height;
    layOut(Anchor{false, keyAt(index), (fromAbove ? 0 : height - (bottom - top)) - from});
    m_stickToEnd = isAtEnd();
}

int LazyColumn::rowHolding(const QWidget *widget) const
{
    for (int i = 0; widget && i < count(); ++i) {
        const QWidget *view = m_rows[size_t(i)].view;
        if (view && (view == widget || view->isAncestorOf(widget)))
            return i;
    }
    return -1;
}

bool LazyColumn::focusNextPrevChild(bool next)
{
    const auto takesTab = [](const QWidget *widget) {
        return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
               widget->isVisible() && !widget->focusProxy();
    };
    QWidget *focus = QApplication::focusWidget();
    const int at = m_laying ? -1 : rowHolding(focus);
    const int to = at + (next ? 1 : -1);
    if (at < 0 || to < 0 || to >= count() || isShown(to))
        return QAbstractScrollArea::focusNextPrevChild(next);
    // Only where the keyboard would leave the column: a row with more controls keeps Tab.
    QWidget *after = focus;
    do
        after = next ? after->nextInFocusChain() : after->previousInFocusChain();
    while (after != focus && !takesTab(after));
    if (viewport()->isAncestorOf(after))
        return QAbstractScrollArea::focusNextPrevChild(next);
    showSpan(to, 0, m_tops[size_t(to) + 1] - m_tops[size_t(to)]);
    QWidget *view = m_rows[size_t(to)].view;
    QList<QWidget *> controls;
    for (QWidget *widget : TabOrder::widgetsIn(view)) {
        if (takesTab(widget))
            controls << widget;
    }
    if (controls.isEmpty())
        return QAbstractScrollArea::focusNextPrevChild(next);
    // As Tab comes into a control: on its first part going down, its last going up.
    (next ? controls.first() : controls.last())
        ->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void LazyColumn::scheduleAhead()
{
    if (!m_ahead.isActive())
        m_ahead.start();
}

void LazyColumn::workAhead()
{
    if (m_laying)
        return;
    const int height = viewport()->height();
    const int value = verticalScrollBar()->value();
    const auto [first, last] = rowsIn(value, value + height);
    const auto [aheadFirst, aheadLast] =
        rowsIn(value - int(aheadScreens * height), value + height + int(aheadScreens * height));
    // The nearest rows first, taking turns above and below the view.
    int built = 0;
    for (int step = 1; built < aheadPerTurn; ++step) {
        const int above = first - step;
        const int below = last - 1 + step;
        if (above < aheadFirst && below >= aheadLast)
            break;
        for (const int i : {below, above}) {
            if (i < aheadFirst || i >= aheadLast || built >= aheadPerTurn)
                continue;
            Row &row = m_rows[size_t(i)];
            if (!row.view) {
                build(row);
                warm(row, i < first);
                ++built;
            }
        }
    }
    const int keepTop = value - int(keepScreens * height);
    const int keepBottom = value + height + int(keepScreens * height);
    int dropped = 0;
    for (int i = 0; i < count() && dropped < 2 * aheadPerTurn; ++i) {
        Row &row = m_rows[size_t(i)];
        if (row.view && (m_tops[size_t(i) + 1] <= keepTop || m_tops[size_t(i)] >= keepBottom)) {
            drop(row);
            ++dropped;
        }
    }
    // Heights measured above the view move nothing on the screen; placing the rows again
    // also looks for more to do.
    layOut(anchorNow());
}
