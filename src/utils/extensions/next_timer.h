#pragma once

#include "framework/clock.h"
#include "framework/lifeline.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// A timer that re-arms itself: each tick asks its callback for the delay to the next one.
// Views that redraw at every minute or second boundary use `onMinute` and `onSecond`.
class NextTimer : public QObject
{
    Q_OBJECT
public:
    // The delay to the next tick, or none to stop.
    using Delay = std::optional<std::chrono::microseconds>;
    // Given the timer and the tick's time; may answer later. A callback that throws ends
    // the ticks (the error goes to Log::error). A callback that suspends must keep what it
    // needs in its coroutine's parameters: the timer, and with it the callback object and its
    // captures, may be gone when it resumes.
    using Callback = std::function<QCoro::Task<Delay>(NextTimer &timer, QDateTime time)>;
    using TickCallback = std::function<void(const QDateTime &time)>;
    // Answers the current local time; tests give one of their own. None: the system clock.

    NextTimer(std::chrono::microseconds first, Callback callback, QObject *parent = nullptr,
              Clock clock = {});

    // Ticks at every minute (second) boundary of `clock`, measured from each tick's own time
    // so that the ticks stay on the boundaries even when the callback is slow.
    static NextTimer *onMinute(TickCallback callback, QObject *parent = nullptr, Clock clock = {});
    static NextTimer *onSecond(TickCallback callback, QObject *parent = nullptr, Clock clock = {});

    // Stops the ticks for good; a tick whose callback is still running starts no timer.
    void cancel();
    bool isStopped() const { return m_stopped; }

private:
    void arm(std::chrono::microseconds delay);
    QDateTime now() const;
    QCoro::Task<void> tick();

    Callback m_callback;
    Clock m_clock;
    QTimer m_timer;
    bool m_stopped = false;
    Lifeline m_lifeline; // last: ends before the other members go
};
