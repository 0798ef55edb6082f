/*
 * Turns two Qt signals into scroll notifications for the controller. The scroller's state decides
 * whether a drag is under way, and the scroll bar's value changes supply the distance, so
 * `valueChanged` depends on the flag that `scrollerStateChanged` last set. Start and end are sent
 * in pairs around scroller activity; wheel or keyboard moves send bare updates.
 */
#include "widgets/controllers/rollup_scroll_adapter.h"

#include "widgets/controllers/rollup_controller.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

RollupScrollAdapter::RollupScrollAdapter(RollupController *controller, QAbstractScrollArea *list)
    : QObject(list), m_controller(controller), m_scroller(QScroller::scroller(list->viewport()))
{
    QScrollBar *bar = list->verticalScrollBar();
    // The first move is measured from the position the list already has, not from 0.
    m_value = bar->value();
    connect(bar, &QScrollBar::valueChanged, this, &RollupScrollAdapter::valueChanged);
    connect(m_scroller, &QScroller::stateChanged, this, &RollupScrollAdapter::scrollerStateChanged);
}

void RollupScrollAdapter::scrollerStateChanged(QScroller::State state)
{
    switch (state) {
    case QScroller::Dragging:
        // A coasting list can be caught and dragged again without coming to rest; that continues
        // the same scrolling, so no second start is sent.
        if (!m_active) {
            m_active = true;
            send(ScrollNotification::start());
        }
        m_userDrag = true;
        break;
    case QScroller::Scrolling:
        // Released with speed: the list coasts by itself.
        m_userDrag = false;
        break;
    case QScroller::Inactive:
        m_userDrag = false;
        if (m_active) {
            m_active = false;
            send(ScrollNotification::end());
        }
        break;
    case QScroller::Pressed:
        break;
    }
}

void RollupScrollAdapter::valueChanged(int value)
{
    // From 100 to 130, `moved` is 30 and a drag reports -30, which rolls the bars up by 30.
    const int moved = value - m_value;
    m_value = value;
    if (moved == 0)
        return;
    // Content scrolled further down (the value grows) was dragged up: a negative movement.
    send(m_userDrag ? ScrollNotification::dragUpdate(-moved) : ScrollNotification::update());
}

void RollupScrollAdapter::send(const ScrollNotification &notification)
{
    if (m_controller)
        m_controller->onNotification(notification);
}
