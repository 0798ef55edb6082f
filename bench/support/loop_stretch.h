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
class LoopStretch : public QObject
{
public:
    LoopStretch()
    {
        m_tick.setInterval(0);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] { note(); });
    }

    void start()
    {
        m_longestNs = 0;
        m_longestBusyNs = 0;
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
    double longestBusyMs() const { return double(m_longestBusyNs) / 1e6; }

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
        m_longestNs = std::max(m_longestNs, now - m_last);
        m_longestBusyNs = std::max(m_longestBusyNs, busy - m_lastBusy);
        m_last = now;
        m_lastBusy = busy;
    }

    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastBusy = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestBusyNs = 0;
};
