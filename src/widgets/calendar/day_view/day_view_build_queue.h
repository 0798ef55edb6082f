#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

class DayView;

// Makes the cards of the calendar's day views a few at a time, so that no frame carries a whole
// day: a card costs several milliseconds to make and show, and a day may hold forty. Each turn
// of the event loop spends at most `budget()` on it, first on the days in view, then on the
// first screen of the days beside them (the pager's neighbours), so a day that slides into view
// is ready. A turn in which a day's page was made makes no card (`holdTurn`). Each day says how far
// it needs cards (`DayView::hasCardsToMake`).
//
// One queue serves the whole process: the budget holds for every day together.
class DayViewBuildQueue : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultBudget{4};

    static DayViewBuildQueue &instance();

    // The time spent on cards in one turn: after it the turn makes no further card (at least
    // one card is made per turn).
    static std::chrono::milliseconds budget();
    // Tests give a larger budget (every card at once) or none (one card a turn).
    static void setBudget(std::chrono::milliseconds budget);

    // The view has cards to make; it is served from the next turn on.
    void enqueue(DayView *view);
    // A day's page was made in this turn: the page is work enough for one frame, so the next
    // turn of the queue makes no card and the one after it goes on.
    void holdTurn();
    bool isPending(const DayView *view) const;

private:
    DayViewBuildQueue();
    void runTurn();

    QList<QPointer<DayView>> m_views;
    QTimer m_turn;
    bool m_held = false;
};
