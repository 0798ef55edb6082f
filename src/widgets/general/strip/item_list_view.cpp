/*
 * Shows the items that a scroll controller's offset brings into view and turns mouse, wheel and
 * keyboard input into jumps of that controller. The controller owns the offset and the item width;
 * its `changed` signal leads back to `layoutItems`, which retires items that left, builds those
 * that entered and places them. Its `jumped` signal starts a settle through `release`, except
 * during a drag or a settling step. A settle is a spring that a timer samples in `step`, and it
 * counts as running while `m_spring` holds a value. Input on the items themselves reaches the drag
 * code through `eventFilter`.
 */
#include "widgets/general/strip/item_list_view.h"

#include "widgets/general/strip/item_scroll_controller.h"
#include "widgets/view/arrow_group.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

// Pointer movement past which a press becomes a drag rather than a tap on an item.
constexpr double stripDragSlop = 6;
// Only the last stretch of a drag tells the speed of the release.
constexpr qint64 stripVelocityWindowMs = 80;

} // namespace

ItemListView::ItemListView(ItemScrollController *controller, ItemBuilder itemBuilder,
                           QWidget *parent)
    : QWidget(parent), m_controller(controller), m_itemBuilder(std::move(itemBuilder)),
      m_physics(std::make_shared<ItemScrollPhysics>(controller))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // One stop of Tab, with the arrows among its items.
    ArrowGroup::markGrid(this);
    m_clock.start();
    m_ticker.setInterval(16);
    m_ticker.setTimerType(Qt::PreciseTimer);
    connect(&m_ticker, &QTimer::timeout, this, &ItemListView::step);
    connect(controller, &ItemScrollController::changed, this, &ItemListView::layoutItems);
    // Jumps by wheel, keys or the owner end in a settle at no speed. A drag settles on its own
    // release, and a step belongs to a settle that is already under way.
    connect(controller, &ItemScrollController::jumped, this, [this] {
        if (!m_dragging && !m_inStep)
            release(0);
    });
}

ItemListView::~ItemListView()
{
    if (m_controller)
        m_controller->detach(this);
}

QSize ItemListView::sizeHint() const
{
    return QSize(int(ItemScrollController::unit) * 5, int(ItemScrollController::unit));
}

void ItemListView::rebuild()
{
    for (QWidget *item : std::as_const(m_items))
        RetiredViews::retire(item);
    // `layoutItems` builds only indexes missing from the map, so emptying it is what brings new
    // items.
    m_items.clear();
    layoutItems();
}

void ItemListView::resizeEvent(QResizeEvent *)
{
    if (m_controller)
        m_controller->setSize(width());
    // Still needed after `setSize`, which signals nothing when only the height has changed.
    layoutItems();
}

void ItemListView::showEvent(QShowEvent *)
{
    if (m_controller) {
        m_controller->attach(this);
        m_controller->setSize(width());
    }
    layoutItems();
}

void ItemListView::hideEvent(QHideEvent *)
{
    // Hiding does not detach the strip from its controller, so the spring must be stopped here.
    stopSettling();
}

void ItemListView::layoutItems()
{
    if (!m_controller)
        return;
    const double extent = m_controller->itemExtent();
    if (extent != m_builtExtent) {
        // Items are built for their width; a new width builds them anew.
        for (QWidget *item : std::as_const(m_items))
            RetiredViews::retire(item);
        m_items.clear();
        m_builtExtent = extent;
    }
    const double offset = m_controller->safeOffset();
    // With items 60 wide in a strip of 300, offset 90 gives first 1 and last 7, so items 1 to 6
    // are built. The offset can be negative before the controller is attached, hence the floor at
    // 0.
    const int first = std::max(0, int(std::floor(offset / extent)));
    const int last = int(std::ceil((offset + width()) / extent)); // excluded
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it.key() < first || it.key() >= last) {
            // Scrolled away under a drag or a tap that may still be delivered to it.
            RetiredViews::retire(it.value());
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    ItemConstraints constraints{ItemScrollController::unit, extent, minimumHeight(),
                                maximumHeight()};
    bool built = false;
    for (int index = first; index < last; ++index) {
        QWidget *item = m_items.value(index);
        if (!item && m_itemBuilder) {
            item = m_itemBuilder(this, index, constraints);
            // An index the builder returns null for leaves a gap and is asked for again at the
            // next layout.
            if (!item)
                continue;
            item->setParent(this);
            item->installEventFilter(this);
            // Only the descendants that exist now are watched; a press on one added later does not
            // pass through the filter.
            for (QWidget *inner : item->findChildren<QWidget *>())
                inner->installEventFilter(this);
            item->show();
            m_items.insert(index, item);
            built = true;
        }
        if (!item)
            continue;
        // Edges rounded from the exact offsets, so neighbours meet without gaps or overlaps.
        const int left = int(std::lround(index * extent - offset));
        // At offset 0 and an extent of 60.2 the first three items are 60, 60 and 61 wide.
        const int right = int(std::lround((index + 1) * extent - offset));
        item->setGeometry(left, 0, right - left, height());
    }
    // Items made after the list would come last by the keyboard: Tab takes them here, in the
    // order they stand.
    if (built)
        TabOrder::follow(this, m_items.values());
}

void ItemListView::release(double velocity)
{
    stopSettling();
    if (!m_controller)
        return;
    const double offset = m_controller->safeOffset();
    const double ratio = devicePixelRatioF();
    // The upper bound is infinite because the strip has no last item. Without a target the strip
    // stays where it is.
    const auto target = m_physics->settleTarget(offset, velocity, 0,
                                                std::numeric_limits<double>::infinity(), ratio);
    if (!target)
        return;
    m_spring.emplace(offset, *target, velocity, ratio);
    m_springClock.start();
    m_ticker.start();
}

void ItemListView::stopSettling()
{
    m_spring.reset();
    m_ticker.stop();
}

void ItemListView::step()
{
    if (!m_spring || !m_controller) {
        stopSettling();
        return;
    }
    // The position follows the time elapsed, not the number of ticks, so late ticks do not slow
    // the movement.
    const double t = m_springClock.nsecsElapsed() / 1e9;
    // A copy, because `stopSettling` clears `m_spring` before the target is read below.
    const ItemScrollSpring spring = *m_spring;
    const bool done = spring.isDone(t);
    if (done)
        stopSettling();
    // A settling move must not start another settling move.
    m_inStep = true;
    m_controller->jumpTo(done ? spring.target() : spring.x(t));
    m_inStep = false;
}

void ItemListView::dragTo(double x)
{
    if (!m_pressX || !m_controller)
        return;
    if (!m_dragging && std::abs(x - *m_pressX) < stripDragSlop)
        return;
    if (!m_dragging) {
        m_dragging = true;
        stopSettling();
    }
    m_trail.append({m_clock.elapsed(), x});
    // Two points are kept however old they are, as the speed is taken between the first and the
    // last.
    while (m_trail.size() > 2 && m_clock.elapsed() - m_trail.first().first > stripVelocityWindowMs)
        m_trail.removeFirst();
    // Reckoned from the press and not from the last move, while the controller holds the offset at
    // 0 or more. From offset 100, a drag of 150 to the right stops at 0, and the pointer must come
    // back 50 before the strip moves again.
    m_controller->jumpTo(m_pressOffset - (x - *m_pressX));
}

void ItemListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_controller)
        return;
    stopSettling();
    m_pressX = event->position().x();
    m_pressOffset = m_controller->safeOffset();
    m_dragging = false;
    m_trail = {{m_clock.elapsed(), *m_pressX}};
}

void ItemListView::mouseMoveEvent(QMouseEvent *event)
{
    dragTo(event->position().x());
}

void ItemListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressX)
        return;
    // Adds the release point, so a pointer held still before letting go has no speed: points at 50
    // ms and 500 ms with the same x give 0.
    dragTo(event->position().x());
    double velocity = 0;
    if (m_dragging && m_trail.size() > 1) {
        const auto &[t0, x0] = m_trail.first();
        const auto &[t1, x1] = m_trail.last();
        // Both points may fall in the same millisecond. The sign is turned because a pointer going
        // left raises the offset: from 200 to 180 in 50 ms is a velocity of 400.
        if (t1 > t0)
            velocity = -(x1 - x0) * 1000.0 / double(t1 - t0);
    }
    m_pressX.reset();
    m_dragging = false;
    m_trail.clear();
    // Runs after a plain click too, so a settle that the press stopped starts again from here.
    release(velocity);
}

void ItemListView::wheelEvent(QWheelEvent *event)
{
    if (!m_controller)
        return;
    const QPoint delta = event->angleDelta();
    const int notches = (delta.x() != 0 ? -delta.x() : -delta.y()) / 120;
    if (notches == 0)
        return;
    const double extent = m_controller->itemExtent();
    // Counted from the nearest whole item, so a notch in the middle of a movement still lands on
    // one: at offset 130 with items 60 wide, one notch forward goes to 180.
    const double base = std::round(m_controller->safeOffset() / extent);
    stopSettling();
    m_controller->jumpTo((base + notches) * extent);
    event->accept();
}

int ItemListView::indexOf(const QWidget *view) const
{
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (view && (it.value() == view || it.value()->isAncestorOf(view)))
            return it.key();
    }
    return -1;
}

void ItemListView::keyPressEvent(QKeyEvent *event)
{
    // The arrows move among the items in view; one with no item that way comes here, and the
    // strip brings in the next item (a page of them for Page Up and Page Down).
    const int from = indexOf(QApplication::focusWidget());
    int by = 0;
    // Arrow keys may carry the keypad modifier, so it alone does not rule a key out.
    if (m_controller && from >= 0 && !(event->modifiers() & ~Qt::KeypadModifier)) {
        switch (event->key()) {
        case Qt::Key_Right:
            by = 1;
            break;
        case Qt::Key_Left:
            by = -1;
            break;
        case Qt::Key_PageDown:
            by = m_controller->visibleCount();
            break;
        case Qt::Key_PageUp:
            by = -m_controller->visibleCount();
            break;
        default:
            break;
        }
    }
    // Page Up from item 2 with 5 in view stops at 0. At item 0 nothing is left to move, and the
    // key goes to the base class.
    const int to = std::max(0, from + by);
    if (by == 0 || to == from) {
        QWidget::keyPressEvent(event);
        return;
    }
    stopSettling();
    m_controller->jumpInView(to);
    // The jump has already laid out the strip through `changed`, so the item it brought in exists
    // by now.
    if (QWidget *item = m_items.value(to))
        FocusTrap::focus(item, Qt::TabFocusReason);
    event->accept();
}

bool ItemListView::eventFilter(QObject *watched, QEvent *event)
{
    // Presses on items still drag the strip; once the pointer has moved past the slop the item
    // no longer takes the release as a tap.
    auto *item = qobject_cast<QWidget *>(watched);
    if (!item || !isAncestorOf(item))
        return false;
    // An item the keyboard reaches comes whole into view.
    if (event->type() == QEvent::FocusIn && m_controller && FocusTrap::keyboardLast()) {
        const int index = indexOf(item);
        if (index >= 0 && !m_dragging)
            m_controller->jumpInView(index);
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
        event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Drags are measured in the strip's coordinates; the item moves along with the drag, so
        // its own would shift under the pointer.
        const QPointF at = item->mapTo(this, mouse->position());
        QMouseEvent mapped(mouse->type(), at, mouse->globalPosition(), mouse->button(),
                           mouse->buttons(), mouse->modifiers());
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            mousePressEvent(&mapped);
            return false;
        case QEvent::MouseMove:
            dragTo(at.x());
            // Until the slop is passed the item goes on receiving the moves itself.
            return m_dragging;
        default:
            if (m_dragging) {
                mouseReleaseEvent(&mapped);
                return true;
            }
            // Forgets the press after a tap, so a later move cannot start a drag from it.
            m_pressX.reset();
            return false;
        }
    }
    return false;
}
