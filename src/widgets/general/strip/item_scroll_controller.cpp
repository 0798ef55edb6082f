#include "widgets/general/strip/item_scroll_controller.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Offsets are whole multiples of the item width only up to rounding; a tiny margin keeps
// item 998 of a strip at 998 × 60.2 from counting as partly out of view.
constexpr double stripIndexSlack = 1e-6;

} // namespace

ItemScrollController::ItemScrollController(int initialIndex, QObject *parent)
    : QObject(parent), m_initialIndex(initialIndex), m_offset(unit * initialIndex - unit / 2)
{}

void ItemScrollController::setSize(double width)
{
    if (width == m_viewWidth)
        return;
    if (!m_pendingView) {
        m_pendingView = view();
        QTimer::singleShot(0, this, [this] { reanchor(); });
    }
    m_viewWidth = width;
    int count = int(width / unit);
    if (count % 2 == 0)
        --count;
    // A strip narrower than one unit still shows one item, as wide as the strip.
    m_visibleCount = std::max(1, count);
    m_itemExtent = std::max(1.0, m_viewWidth) / m_visibleCount;
    Q_EMIT changed();
}

double ItemScrollController::safeOffset() const
{
    if (isAttached())
        return m_offset;
    return (m_initialIndex - m_visibleCount / 2.0) * m_itemExtent;
}

ItemScrollView ItemScrollController::view() const
{
    const double o = safeOffset();
    ItemScrollView v;
    v.first = int(std::ceil(o / m_itemExtent - stripIndexSlack));
    v.last = int(std::floor((o + m_visibleCount * m_itemExtent) / m_itemExtent + stripIndexSlack));
    v.count = m_visibleCount;
    return v;
}

void ItemScrollController::jumpToCenter(int index)
{
    if (!isAttached())
        return;
    jumpTo((index - m_visibleCount / 2) * m_itemExtent);
}

void ItemScrollController::jumpInView(int index)
{
    if (!isAttached())
        return;
    const ItemScrollView v = view();
    if (index < v.first)
        jumpTo(index * m_itemExtent);
    else if (index >= v.last)
        jumpTo((index - m_visibleCount + 1) * m_itemExtent);
}

void ItemScrollController::jumpTo(double offset)
{
    offset = std::max(0.0, offset);
    if (offset != m_offset) {
        m_offset = offset;
        Q_EMIT changed();
    }
    Q_EMIT jumped();
}

void ItemScrollController::attach(QObject *strip)
{
    m_strip = strip;
    // A width set while no strip showed the controller re-anchors once one does.
    if (m_pendingView)
        QTimer::singleShot(0, this, [this] { reanchor(); });
}

void ItemScrollController::detach(QObject *strip)
{
    if (m_strip == strip)
        m_strip = nullptr;
}

void ItemScrollController::reanchor()
{
    // Until a strip shows the controller the view is kept: the offset still stands on the
    // first width's items, and only a jump made once attached puts the middle item back.
    if (!m_pendingView || !isAttached())
        return;
    const ItemScrollView v = *m_pendingView;
    m_pendingView.reset();
    jumpTo((v.first + (v.count - m_visibleCount) / 2) * m_itemExtent);
}
