#include "widgets/general/scroll/drag_axis_lock.h"

#include "widgets/general/scroll/custom_scroll_behavior.h"
#include "widgets/general/scroll/swipe_row.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

DragAxisLock::DragAxisLock(QAbstractScrollArea *list) : QObject(list), m_list(list)
{
    CustomScrollBehavior::exclude(list);
    // The pressed view (a bubble's text, a button) receives the pointer, not the list: the
    // filter sees the events of every view inside the list.
    qApp->installEventFilter(this);
}

DragAxisLock::~DragAxisLock()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool DragAxisLock::inList(QObject *watched) const
{
    if (!m_list || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *viewport = m_list->viewport();
    return widget == viewport || viewport->isAncestorOf(widget);
}

bool DragAxisLock::eventFilter(QObject *watched, QEvent *event)
{
    if (m_cancelling)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A press the view under the pointer leaves travels up to its parents as the same
        // event: the view it first reached is the one that holds the pointer.
        const bool travelling = event == m_pressEvent && mouse->timestamp() == m_pressTime;
        if (!travelling && inList(watched) && mouse->button() == Qt::LeftButton) {
            m_pressEvent = event;
            m_pressTime = mouse->timestamp();
            press(static_cast<QWidget *>(watched), mouse);
        }
        return false;
    }
    case QEvent::MouseMove:
        if (holdsPointer(watched))
            return move(static_cast<QMouseEvent *>(event));
        return false;
    case QEvent::Move:
        // The list moved on the screen under a vertical drag (the bars above it roll in
        // steps of their own): the content goes back under the pointer.
        if (m_pressed && m_axis == Axis::vertical && m_list && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isAncestorOf(m_list->viewport()))
            follow();
        return false;
    case QEvent::MouseButtonRelease:
        if (holdsPointer(watched) && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            return release(static_cast<QMouseEvent *>(event));
        return false;
    case QEvent::Wheel: {
        auto *turn = static_cast<QWheelEvent *>(event);
        const bool travelling = event == m_wheelEvent && turn->timestamp() == m_wheelTime;
        if (!travelling && inList(watched)) {
            m_wheelEvent = event;
            m_wheelTime = turn->timestamp();
            wheel(turn);
        }
        return false;
    }
    default:
        return false;
    }
}

bool DragAxisLock::holdsPointer(QObject *watched) const
{
    if (!m_pressed || !watched->isWidgetType())
        return false;
    if (m_target)
        return watched == m_target;
    // The pressed view is gone (its list was built anew under the pointer), and with it the
    // pointer's hold: the drag goes on with the events that now reach any view of the list's
    // window. An event that travels up to the parents comes here again; moving to the same
    // place twice changes nothing, and a release ends the drag once.
    return m_list && static_cast<QWidget *>(watched)->window() == m_list->window();
}

void DragAxisLock::press(QWidget *target, QMouseEvent *event)
{
    m_target = target;
    m_pressed = true;
    m_axis = Axis::none;
    m_start = m_last = event->globalPosition();
    m_startScroll = m_list->verticalScrollBar()->value();
    m_startTop = viewportTop();
    m_reportedY = m_start.y();
    m_velocity = 0;
    m_lastMs = qint64(event->timestamp());
    m_pulled = false;
    m_row = nullptr;
    for (QWidget *w = target; w && w != m_list; w = w->parentWidget()) {
        if (auto *row = qobject_cast<SwipeRow *>(w)) {
            if (row->isSwipeable() && (!m_canSwipe || m_canSwipe(row)))
                m_row = row;
            break;
        }
    }
}

bool DragAxisLock::move(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return false;
    const QPointF at = event->globalPosition();
    const QPointF moved = at - m_start;
    // Event times, not the wall clock: what the platform says the pointer did.
    const qint64 now = qint64(event->timestamp());
    if (now > m_lastMs)
        m_velocity = (at.x() - m_last.x()) * 1000.0 / double(now - m_lastMs);
    m_last = at;
    m_lastMs = now;
    if (m_axis == Axis::none) {
        if (std::max(std::abs(moved.x()), std::abs(moved.y())) < lockDistance)
            return false;
        lock(moved);
    }
    if (m_axis == Axis::horizontal) {
        if (m_row) {
            m_row->dragTo(moved.x());
        } else if (m_sideways.move) {
            m_sideways.move(at.x() - m_sidewaysX);
            m_sidewaysX = at.x();
        }
        return true;
    }
    // Vertical: the content follows the pointer, and the pointer's whole movement is reported;
    // the bars above the list roll with it. A list that cannot move (empty, shorter than its
    // place, or at its top) moves nothing, and its bars still come back as it is dragged down:
    // else a day without cards left the bars rolled away for good.
    follow();
    const double step = at.y() - m_reportedY;
    m_reportedY = at.y();
    if (std::abs(step) >= 0.5)
        report(ScrollNotification::dragUpdate(step));
    return true;
}

void DragAxisLock::follow()
{
    // The list itself may move on the screen meanwhile (the bars above it roll up or down as
    // it is dragged): that movement is taken off the scroll, so the content under the pointer
    // stays under it. Below the top the rest is a pull.
    QScrollBar *bar = m_list->verticalScrollBar();
    const int listMoved = viewportTop() - m_startTop;
    const double wanted = m_startScroll - (m_last.y() - m_start.y()) + listMoved;
    bar->setValue(int(std::lround(wanted)));
    setPull(std::max(0.0, bar->minimum() - wanted));
    if (m_pull >= pullDistance && !m_pulled) {
        m_pulled = true;
        if (m_onPull)
            m_onPull();
    }
}

int DragAxisLock::viewportTop() const
{
    return m_list->viewport()->mapToGlobal(QPoint(0, 0)).y();
}

void DragAxisLock::lock(const QPointF &moved)
{
    const bool sideways = std::abs(moved.x()) > std::abs(moved.y());
    m_axis = sideways && (m_row || m_sideways.move) ? Axis::horizontal : Axis::vertical;
    cancelPress();
    m_sidewaysX = m_start.x();
    if (m_axis == Axis::horizontal && m_row)
        m_row->beginDrag();
    else if (m_axis == Axis::vertical)
        report(ScrollNotification::start());
}

void DragAxisLock::cancelPress()
{
    // The pressed view hears that the press ended far outside it: no tap, no selection left
    // hanging.
    if (!m_target)
        return;
    const QPointF outside(-100000, -100000);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, outside, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    m_cancelling = true;
    QApplication::sendEvent(m_target, &release);
    m_cancelling = false;
}

bool DragAxisLock::release(QMouseEvent *)
{
    m_pressed = false;
    const Axis axis = std::exchange(m_axis, Axis::none);
    switch (axis) {
    case Axis::none:
        return false;
    case Axis::horizontal:
        if (m_row)
            m_row->release(m_velocity);
        else if (m_sideways.release)
            m_sideways.release(m_velocity);
        return true;
    case Axis::vertical:
        setPull(0);
        report(ScrollNotification::end());
        return true;
    }
    return false;
}

void DragAxisLock::setPull(double pull)
{
    if (pull == m_pull)
        return;
    m_pull = pull;
    Q_EMIT pullChanged(pull);
}

void DragAxisLock::wheel(const QWheelEvent *event)
{
    // Toward the start (up, or a touchpad's two fingers moving down): as a downward drag of the
    // same length that is let go at once. The list scrolls by itself as usual; a drag of the
    // pointer under way has the bars already.
    const QPoint angle = event->angleDelta();
    const QPoint pixels = event->pixelDelta();
    const int turn = pixels.y() != 0 ? pixels.y() : angle.y();
    if (m_pressed || turn <= 0 || std::abs(angle.x()) > std::abs(angle.y()) ||
        (event->modifiers() & Qt::AltModifier))
        return;
    report(ScrollNotification::start());
    report(ScrollNotification::dragUpdate(turn));
    report(ScrollNotification::end());
}

void DragAxisLock::report(const ScrollNotification &notification)
{
    if (m_onScroll)
        m_onScroll(notification);
}
