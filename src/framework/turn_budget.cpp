#include "framework/turn_budget.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

struct TurnClock
{
    QElapsedTimer clock;
    // Fires when the loop runs its timers after the turn the count began in. A timer started
    // while the loop runs its timers fires in its next run, before the pauses of the work
    // that asked (they started after it), so each of their turns starts a new count.
    QTimer turnEnd;
    bool counting = false;

    TurnClock()
    {
        turnEnd.setSingleShot(true);
        turnEnd.setInterval(0);
        QObject::connect(&turnEnd, &QTimer::timeout, [this] { counting = false; });
    }

    void begin()
    {
        if (counting)
            return;
        counting = true;
        clock.start();
        turnEnd.start();
    }
};

TurnClock &turnClock()
{
    // Lives for the whole run: sliced work may ask up to the end of the process.
    static auto *clock = new TurnClock;
    return *clock;
}

} // namespace

bool TurnBudget::spent(std::chrono::milliseconds slice)
{
    return used() >= slice;
}

std::chrono::nanoseconds TurnBudget::used()
{
    TurnClock &turn = turnClock();
    turn.begin();
    return std::chrono::nanoseconds(turn.clock.nsecsElapsed());
}
