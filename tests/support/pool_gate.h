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
// A gate on another pool (work that `offThread(&pool, work)` runs) holds that one back:
// `PoolGate gate(&pool)`.
//
// The toolkit paints with the global pool: no window may be painted while the gate is closed
// (hide it first), or the painting waits for ever.

#include <QSemaphore>
#include <QThreadPool>

class PoolGate
{
public:
    explicit PoolGate(QThreadPool *pool = QThreadPool::globalInstance()) : m_pool(pool) {}
    PoolGate(const PoolGate &) = delete;
    PoolGate &operator=(const PoolGate &) = delete;
    ~PoolGate() { open(); }

    void close()
    {
        if (m_held)
            return;
        m_held = m_pool->maxThreadCount();
        for (int i = 0; i < m_held; ++i)
            m_pool->start([this] { m_release.acquire(); });
    }

    void open()
    {
        m_release.release(m_held);
        m_held = 0;
        m_pool->waitForDone();
    }

private:
    QThreadPool *m_pool;
    QSemaphore m_release;
    int m_held = 0;
};
