/*
 * Runs the host's refresh coroutine without overlap. A request either arms the timer or goes to
 * updateNow, which starts _doUpdate or, during a run, sets m_rerun and hands out the same future.
 * _doUpdate loops until no rerun is wanted, then clears the state and completes that future.
 */
#include "utils/mixins/updater.h"

#include "framework/detached.h"
#include "framework/log.h"

#include <QTimer>

Updater::Updater(QObject *host) : m_host(host) {}

Updater::~Updater()
{
    m_lifeline.end();
    // The host may already have deleted its child timer; the pointer is then null and this does
    // nothing.
    delete m_timer.data();
}

void Updater::update(std::optional<std::chrono::milliseconds> delay)
{
    if (!delay) {
        updateNow();
        return;
    }
    if (!m_host)
        return;
    if (!m_timer) {
        m_timer = new QTimer(m_host);
        m_timer->setSingleShot(true);
        QObject::connect(m_timer, &QTimer::timeout, m_host, [this] { updateNow(); });
    }
    m_timer->start(*delay);
}

void Updater::cancelScheduled()
{
    if (m_timer)
        m_timer->stop();
}

QFuture<void> Updater::updateNow()
{
    if (m_timer)
        m_timer->stop();
    if (m_running) {
        m_rerun = true;
        return m_done->future();
    }
    m_running = true;
    m_done = std::make_shared<Completer<void>>();
    // The run may end before `detached` returns, taking `m_done` with it.
    const QFuture<void> done = m_done->future();
    detached(_doUpdate(m_done), QStringLiteral("Update"));
    return done;
}

QCoro::Task<void> Updater::_doUpdate(std::shared_ptr<Completer<void>> done)
{
    // After a wait, `this` may belong to a destroyed host: the guard says so.
    const auto alive = m_lifeline.guard();
    do {
        // Cleared before the run, so that a request arriving during it leads to another round.
        m_rerun = false;
        try {
            co_await updater();
        } catch (...) {
            Log::error(std::current_exception());
        }
        // Once the host is gone no member may be touched; the completer is still valid because the
        // coroutine holds its own share.
        if (!alive) {
            done->complete();
            co_return;
        }
    } while (m_rerun);
    // Reset before completing, so a waiter that calls updateNow at once starts a new run.
    m_running = false;
    m_done.reset();
    done->complete();
}
