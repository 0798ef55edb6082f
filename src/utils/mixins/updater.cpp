#include "utils/mixins/updater.h"

#include "utils/extensions/log.h"

#include <QTimer>

Updater::Updater(QObject *host) : m_host(host) {}

Updater::~Updater()
{
    m_state->alive = false;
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

void Updater::updateNow()
{
    if (m_timer)
        m_timer->stop();
    if (m_state->running) {
        m_state->rerun = true;
        return;
    }
    m_state->running = true;
    _doUpdate();
}

QCoro::Task<void> Updater::_doUpdate()
{
    // Kept in the coroutine's frame: after a wait, `this` may belong to a destroyed host.
    const std::shared_ptr<State> state = m_state;
    const QPointer<QObject> host = m_host;
    do {
        state->rerun = false;
        try {
            co_await updater();
        } catch (...) {
            Log::error(std::current_exception());
        }
        if (!state->alive || !host)
            co_return;
    } while (state->rerun);
    state->running = false;
}
