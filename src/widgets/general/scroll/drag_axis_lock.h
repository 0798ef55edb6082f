#pragma once

#include "widgets/controllers/scroll_notification.h"
#include "widgets/general/scroll/swipe_row.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

#include <QAbstractScrollArea>
class QMouseEvent;
class QWheelEvent;
class QWidget;
class SwipeRow;

// Drag handling of a list whose rows can be swiped sideways: a press anywhere in the list
// first goes to the view under the pointer as usual (taps and double taps work); once the
// pointer has moved `lockDistance` the drag locks to one axis for its remainder. Sideways, on
// a row that can be swiped, the row follows (`SwipeRow`); otherwise the list scrolls with the
// pointer. The view that got the press is told the press ended elsewhere, so no tap follows a
// drag. The list's own kinetic drag scrolling is switched off, so the two never fight.
//
// A list that lies on a horizontal pager (the calendar's days) hands its sideways drags that
// no row takes to `Sideways`: the pager follows the pointer and settles when it is let go.
//
// A drag that pulls the list down past its top by `pullDistance` runs `onPull` once (the
// chat pages load older messages so). The pointer's whole vertical movement is reported to
// `onScroll` in the shape the roll-up bars read, also where the list itself cannot move (an
// empty or short list, a pull past the top), so the bars come back as any list is dragged
// down; while the bars roll and the list moves on the screen, the content still stays under
// the pointer. The wheel turned toward the list's start is reported as such a downward drag,
// let go at once: on a desktop the wheel is how a person scrolls, and the bars come back with
// it also where the list cannot move (at its top, or too short to scroll). The wheel turned
// the other way only scrolls the list.
class DragAxisLock : public QObject
{
    Q_OBJECT
public:
    static constexpr int lockDistance = 8;
    static constexpr int pullDistance = 60;

    enum class Axis { none, horizontal, vertical };
    Q_ENUM(Axis)

    explicit DragAxisLock(QAbstractScrollArea *list);
    ~DragAxisLock() override;

    // Rows are found among the ancestors of the pressed view; a row answers whether it takes
    // swipes now.
    using CanSwipe = std::function<bool(SwipeRow *row)>;
    void setCanSwipe(CanSwipe canSwipe) { m_canSwipe = std::move(canSwipe); }
    void setOnPull(std::function<void()> onPull) { m_onPull = std::move(onPull); }
    void setOnScroll(std::function<void(const ScrollNotification &)> onScroll)
    {
        m_onScroll = std::move(onScroll);
    }

    // Who takes the sideways drags that no row takes: `move` hears the pointer's horizontal
    // movement in pixels since the last call (the first call since the press), `release` its
    // speed in pixels per second when it lets go.
    struct Sideways
    {
        std::function<void(double dx)> move;
        std::function<void(double velocity)> release;
    };
    void setSideways(Sideways sideways) { m_sideways = std::move(sideways); }

    // The axis of the drag under way (none before it locked or without a drag).
    Axis axis() const { return m_axis; }
    // How far the current drag pulls the list past its top (0 when it does not).
    double pull() const { return m_pull; }

Q_SIGNALS:
    // The pull past the top changed (for a progress mark).
    void pullChanged(double pull);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inList(QObject *watched) const;
    // Whether a move or release reaching `watched` belongs to the press under way.
    bool holdsPointer(QObject *watched) const;
    void press(QWidget *target, QMouseEvent *event);
    bool move(QMouseEvent *event);
    bool release(QMouseEvent *event);
    // Scrolls so the content under the pointer at the press is under it again.
    void follow();
    int viewportTop() const;
    void lock(const QPointF &moved);
    void cancelPress();
    void setPull(double pull);
    void report(const ScrollNotification &notification);
    void wheel(const QWheelEvent *event);

    QPointer<QAbstractScrollArea> m_list;
    CanSwipe m_canSwipe;
    std::function<void()> m_onPull;
    std::function<void(const ScrollNotification &)> m_onScroll;
    Sideways m_sideways;
    double m_sidewaysX = 0;

    const QEvent *m_pressEvent = nullptr;
    quint64 m_pressTime = 0;
    // The wheel turn last heard: it travels up from the view under the pointer as one event.
    const QEvent *m_wheelEvent = nullptr;
    quint64 m_wheelTime = 0;
    QPointer<QWidget> m_target;
    QPointer<SwipeRow> m_row;
    bool m_pressed = false;
    bool m_cancelling = false;
    Axis m_axis = Axis::none;
    QPointF m_start;
    QPointF m_last;
    int m_startScroll = 0;
    // The viewport's top on the screen at the press.
    int m_startTop = 0;
    // The pointer's height last told to `onScroll`.
    double m_reportedY = 0;
    double m_velocity = 0;
    qint64 m_lastMs = 0;
    double m_pull = 0;
    bool m_pulled = false;
};
