#include "framework/app_pause.h"

#include "framework/detached.h"
#include "framework/log.h"

#include <QCoroSignal>

AppPause &AppPause::instance()
{
    static AppPause pause;
    return pause;
}

void AppPause::pause()
{
    Q_EMIT paused();
}

void AppPause::keep(QCoro::Task<> task, const QString &what)
{
    ++m_inFlight;
    detached(run(std::move(task), what), what);
}

QCoro::Task<> AppPause::run(QCoro::Task<> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        Log::error(what + QStringLiteral(": ") + Log::describe(std::current_exception()));
    }
    // The count lives as long as the process: no owner to check after the wait.
    if (m_inFlight > 0 && --m_inFlight == 0)
        Q_EMIT settled();
}

QCoro::Task<> AppPause::settle(std::chrono::milliseconds limit)
{
    if (m_inFlight == 0)
        co_return;
    // Answers none when the limit passes first; either way the wait is over.
    co_await qCoro(this, &AppPause::settled, limit);
}
