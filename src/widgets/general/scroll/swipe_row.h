#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

// A list row that can be swiped away sideways: `front` follows a horizontal drag over
// `back` (which may be null: nothing lies behind). Released past `completeFraction` of the
// row's width, or flung faster than `flingSpeed`, the row moves out (`moveMs`) and
// `onSwiped` runs; otherwise it moves back. With `shrinkAway` the row then closes to no height
// (`shrinkMs`). The drag itself comes from the list around the row (`DragAxisLock`), which
// decides whether a press becomes a swipe or a scroll. A row may stand still for a while
// (`setSwipeable`): the list then scrolls under every drag, and the row and its front stay the
// same views, keeping the keyboard focus inside them.
class SwipeRow : public QWidget
{
    Q_OBJECT
public:
    enum class State { idle, dragging, settling, swiped, shrinking, gone };
    Q_ENUM(State)

    static constexpr int moveMs = 200;
    static constexpr int shrinkMs = 300;
    static constexpr double completeFraction = 0.4;
    // Pixels per second.
    static constexpr double flingSpeed = 700;

    SwipeRow(QWidget *front, QWidget *back, std::function<void()> onSwiped, bool shrinkAway,
             QWidget *parent = nullptr);

    QWidget *front() const { return m_front; }
    // The view behind, null until made (see `setBackMaker`) or when nothing lies behind.
    QWidget *back() const { return m_back; }
    // Makes the view behind (given the row as its parent) when the front first moves, for a row
    // made without one: most rows are never swiped.
    void setBackMaker(std::function<QWidget *(QWidget *row)> makeBack)
    {
        m_makeBack = std::move(makeBack);
    }
    State state() const { return m_state; }
    // Whether a drag may move the row (on by default).
    bool isSwipeable() const { return m_swipeable; }
    void setSwipeable(bool swipeable) { m_swipeable = swipeable; }
    // How far the front stands off its place (negative: to the left).
    double offset() const { return m_offset; }
    bool shrinksAway() const { return m_shrinkAway; }

    // The swipe, as the list hands it over.
    void beginDrag();
    void dragTo(double dx);
    // Ends the drag; `velocity` is the pointer's horizontal speed in pixels per second.
    void release(double velocity);

    // The row with the front in place again (after a refused swipe, say).
    void reset();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

Q_SIGNALS:
    // The row has moved out; `onSwiped` has run.
    void swiped();
    // The row has shrunk to nothing.
    void shrunk();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setOffset(double offset);
    void moveTo(double target);
    void finishMove();
    void layOut();

    QWidget *m_front;
    QPointer<QWidget> m_back;
    std::function<QWidget *(QWidget *row)> m_makeBack;
    std::function<void()> m_onSwiped;
    bool m_shrinkAway;
    bool m_swipeable = true;
    State m_state = State::idle;
    double m_offset = 0;
    // 1 while whole, falling to 0 while the row shrinks away.
    double m_heightFactor = 1;
    QVariantAnimation m_move;
    QVariantAnimation m_shrink;
};
