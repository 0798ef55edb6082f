#pragma once

// Holds back the work of the global thread pool (what `offThread` runs), so a test can act
// while such work waits: `close()` occupies every thread of the pool, and work started
// afterwards queues behind them until `open()` (or the gate's end).
//
//     PoolGate gate;
//     gate.close();
//     ... the code under test starts its work on a worker and waits for it ...
//     page.reset();          // its owner goes meanwhile
//     gate.open();           // the work runs, and its result arrives after the owner is gone
//
// The toolkit paints with the same pool: no window may be painted while the gate is closed
// (hide it first), or the painting waits for ever.

#include <QSemaphore>
#include <QThreadPool>

class PoolGate
{
public:
    PoolGate() = default;
    PoolGate(const PoolGate &) = delete;
    PoolGate &operator=(const PoolGate &) = delete;
    ~PoolGate() { open(); }

    void close()
    {
        if (m_held)
            return;
        QThreadPool *pool = QThreadPool::globalInstance();
        m_held = pool->maxThreadCount();
        for (int i = 0; i < m_held; ++i)
            pool->start([this] { m_release.acquire(); });
    }

    void open()
    {
        m_release.release(m_held);
        m_held = 0;
        QThreadPool::globalInstance()->waitForDone();
    }

private:
    QSemaphore m_release;
    int m_held = 0;
};
