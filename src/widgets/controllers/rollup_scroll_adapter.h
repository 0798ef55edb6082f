#pragma once

#include "widgets/controllers/scroll_notification.h"

#include <QObject>
#include <QPointer>
#include <QScroller>

class QAbstractScrollArea;
class RollupController;

// Tells a `RollupController` how a list below the bars scrolls, from Qt's own scrolling: while
// the list's kinetic scroller (the drag scrolling by mouse and touch) is being dragged, each
// move of the vertical scroll bar is a drag update whose movement is the content's (an upward
// drag moves the content up); moves without a drag (coasting after a fling, the wheel, the
// keyboard, the scroll bar) are plain updates; the scroller coming to rest ends the scrolling.
// Because the movement is the content's, a drag against the end of the list moves nothing,
// as the list itself does not move.
//
// The adapter is a child of the list and goes with it; it does nothing once the controller
// is gone.
class RollupScrollAdapter : public QObject
{
    Q_OBJECT
public:
    RollupScrollAdapter(RollupController *controller, QAbstractScrollArea *list);

    // The scroller whose drags count: the one of the list's viewport.
    QScroller *scroller() const { return m_scroller; }

private:
    void scrollerStateChanged(QScroller::State state);
    void valueChanged(int value);
    void send(const ScrollNotification &notification);

    QPointer<RollupController> m_controller;
    QScroller *m_scroller;
    int m_value = 0;
    bool m_userDrag = false;
    bool m_active = false;
};
