#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

#include <time.h>

// The longest time the user-interface thread's event loop does not turn while it runs: a
// zero-interval timer fires once on every pass of the loop, and the longest gap between two of
// its firings is the longest stretch of work that held the loop (what a person sees as a
// frozen window once it passes a frame, 16.7 ms). On a loaded machine a gap also holds the time
// the thread waited for a processor, so beside the wall time of the longest gap the probe keeps
// the longest processor time the thread spent within one gap: the work itself.
//
//     LoopStretch probe;
//     probe.start();
//     ... run the event loop until the work is done ...
//     probe.stop();
//     probe.longestMs(), probe.longestBusyMs()
//
// A zero interval keeps the thread busy while the loop has nothing else to do; a probe of work
// that also waits (for another thread) and counts the thread's processor time takes a short
// interval instead, which adds at most that much to each gap.
class LoopStretch : public QObject
{
public:
    explicit LoopStretch(int intervalMs = 0)
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(intervalMs);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] { note(); });
    }

    void start()
    {
        m_longestNs = 0;
        m_longestEndNs = 0;
        m_longestBusyNs = 0;
        m_longestBusyEndNs = 0;
        m_clock.start();
        m_last = 0;
        m_lastBusy = threadBusyNs();
        m_tick.start();
    }

    // Stops, the last stretch (up to now) included.
    void stop()
    {
        note();
        m_tick.stop();
    }

    double longestMs() const { return double(m_longestNs) / 1e6; }
    // When the longest stretch ended, in milliseconds from the start.
    double longestEndMs() const { return double(m_longestEndNs) / 1e6; }
    double longestBusyMs() const { return double(m_longestBusyNs) / 1e6; }
    // When the stretch of the most processor time ended, in milliseconds from the start.
    double longestBusyEndMs() const { return double(m_longestBusyEndNs) / 1e6; }
    // When the probe started, in milliseconds of the monotonic clock (to find the longest
    // stretch in a profile taken with that clock).
    qint64 startMonotonicMs() const { return m_clock.msecsSinceReference(); }

private:
    static qint64 threadBusyNs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    void note()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 busy = threadBusyNs();
        if (now - m_last > m_longestNs) {
            m_longestNs = now - m_last;
            m_longestEndNs = now;
        }
        if (busy - m_lastBusy > m_longestBusyNs) {
            m_longestBusyNs = busy - m_lastBusy;
            m_longestBusyEndNs = now;
        }
        m_last = now;
        m_lastBusy = busy;
    }

    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastBusy = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestEndNs = 0;
    qint64 m_longestBusyNs = 0;
    qint64 m_longestBusyEndNs = 0;
};
