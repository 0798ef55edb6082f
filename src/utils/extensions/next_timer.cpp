/*
 * Runs a callback repeatedly, each run deciding when the next one comes. A one-shot timer starts a
 * coroutine that awaits the callback and then re-arms the timer with the delay it answered, so a
 * slow callback never overlaps with the next tick. A stop flag and a lifeline guard cover what may
 * happen while the callback is suspended.
 */
#include "utils/extensions/next_timer.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/duration_ex.h"

#include <algorithm>
#include <limits>

namespace {

using std::chrono::microseconds;

QCoro::Task<NextTimer::Delay> minuteTick(NextTimer::TickCallback callback, QDateTime time)
{
    callback(time);
    co_return DateTimeEx::tillNextMinute(time);
}

QCoro::Task<NextTimer::Delay> secondTick(NextTimer::TickCallback callback, QDateTime time)
{
    callback(time);
    co_return DateTimeEx::tillNextSecond(time);
}

} // namespace

NextTimer::NextTimer(microseconds first, Callback callback, QObject *parent, Clock clock)
    : QObject(parent), m_callback(std::move(callback)), m_clock(std::move(clock))
{
    m_timer.setSingleShot(true);
    // Coarse timers may fire early by up to 5 % of the delay, before the boundary.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this,
            [this] { detached(tick(), QStringLiteral("Timer tick")); });
    arm(first);
}

NextTimer *NextTimer::onMinute(TickCallback callback, QObject *parent, Clock clock)
{
    // Read in a statement of its own, before the call below moves the clock away.
    const QDateTime now = clock.now();
    return new NextTimer(
        DateTimeEx::tillNextMinute(now),
        [callback](NextTimer &, QDateTime time) { return minuteTick(callback, time); }, parent,
        std::move(clock));
}

NextTimer *NextTimer::onSecond(TickCallback callback, QObject *parent, Clock clock)
{
    const QDateTime now = clock.now();
    return new NextTimer(
        DateTimeEx::tillNextSecond(now),
        [callback](NextTimer &, QDateTime time) { return secondTick(callback, time); }, parent,
        std::move(clock));
}

QDateTime NextTimer::now() const
{
    return m_clock.now();
}

void NextTimer::cancel()
{
    // The timer is not running while a callback is pending, so the flag is what keeps that tick
    // from arming it afterwards.
    m_stopped = true;
    m_timer.stop();
}

void NextTimer::arm(microseconds delay)
{
    // Rounding up keeps a tick from landing before its boundary.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(DurationEx::safe(delay));
    // The timer takes an int of milliseconds: 1,500 microseconds start it with 2, and delays
    // beyond about 24.8 days are cut to that.
    m_timer.start(int(std::min<qint64>(ms.count(), std::numeric_limits<int>::max())));
}

QCoro::Task<void> NextTimer::tick()
{
    if (m_stopped)
        co_return;
    const auto alive = m_lifeline.guard();
    Delay next;
    try {
        next = co_await m_callback(*this, now());
    } catch (...) {
        if (alive)
            m_stopped = true;
        Log::error(std::current_exception());
        co_return;
    }
    // The guard is tested first: once the timer object is gone, neither m_stopped nor arm() may be
    // touched.
    if (!alive || m_stopped)
        co_return;
    if (!next) {
        m_stopped = true;
        co_return;
    }
    arm(*next);
}
