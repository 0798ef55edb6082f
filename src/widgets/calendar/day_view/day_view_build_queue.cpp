#include "widgets/calendar/day_view/day_view_build_queue.h"

#include "widgets/calendar/day_view/day_view.h"

#include <algorithm>

namespace {

std::chrono::milliseconds turnBudget = DayViewBuildQueue::defaultBudget;

} // namespace

DayViewBuildQueue &DayViewBuildQueue::instance()
{
    static DayViewBuildQueue *queue = new DayViewBuildQueue;
    return *queue;
}

DayViewBuildQueue::DayViewBuildQueue()
{
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &DayViewBuildQueue::runTurn);
}

std::chrono::milliseconds DayViewBuildQueue::budget()
{
    return turnBudget;
}

void DayViewBuildQueue::setBudget(std::chrono::milliseconds budget)
{
    turnBudget = budget;
}

void DayViewBuildQueue::enqueue(DayView *view)
{
    if (!isPending(view))
        m_views.append(view);
    if (!m_turn.isActive())
        m_turn.start();
}

void DayViewBuildQueue::holdTurn()
{
    // The turn after this one runs, sees the hold and passes.
    m_held = true;
    if (!m_turn.isActive())
        m_turn.start();
}

bool DayViewBuildQueue::isPending(const DayView *view) const
{
    return std::any_of(m_views.cbegin(), m_views.cend(),
                       [view](const QPointer<DayView> &queued) { return queued == view; });
}

void DayViewBuildQueue::runTurn()
{
    if (m_held) {
        m_held = false;
        m_views.removeAll(nullptr);
        if (!m_views.isEmpty())
            m_turn.start();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = std::chrono::nanoseconds(turnBudget).count();
    const auto spent = [&clock, deadline] { return clock.nsecsElapsed() >= deadline; };
    m_views.removeAll(nullptr);
    // The days in sight first, in the order they asked.
    QList<QPointer<DayView>> order = m_views;
    std::stable_partition(order.begin(), order.end(),
                          [](const QPointer<DayView> &view) { return view->isInSight(); });
    // At least one card a turn, however small the budget.
    bool made = false;
    for (const QPointer<DayView> &view : std::as_const(order)) {
        if (made && spent())
            break;
        if (view && view->makeCards(spent))
            made = true;
    }
    // A day out of sight whose first screen stands waits for its move into sight.
    m_views.removeIf([](const QPointer<DayView> &view) {
        return !view || !view->hasCardsToMake(view->isInSight());
    });
    if (!m_views.isEmpty())
        m_turn.start();
}
