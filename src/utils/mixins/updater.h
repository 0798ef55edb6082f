#pragma once

#include "framework/completer.h"
#include "framework/lifeline.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

class QTimer;

// Add-on for QObject classes that refresh themselves: the host supplies `updater()`, and
// `Updater` runs it at most once at a time. Requests during a run fold into exactly one more
// run after it; delayed requests replace one another, so a burst closer together than the
// delay leads to one run, `delay` after the last request. A failing run goes to Log::error
// and never stops the loop. `updateNow` answers when the runs that cover the request are done,
// so a caller may wait for what it asked for.
//
// Use: class Host : public QObject, public Updater { ... Host() : Updater(this) {} ... }.
// Nothing runs once the host is gone: the timer belongs to the host, and a run in progress
// stops at its next step when the host has been destroyed.
class Updater
{
public:
    Updater(const Updater &) = delete;
    Updater &operator=(const Updater &) = delete;

    // Requests a run after `delay`, replacing any pending request; none runs at once.
    void update(std::optional<std::chrono::milliseconds> delay = std::chrono::milliseconds(0));
    // Runs now, or once more after the run in progress; completes when no run is left to do
    // (also when the host went away meanwhile).
    QFuture<void> updateNow();

    // Drops a pending delayed request; a run in progress finishes.
    void cancelScheduled();

    bool isUpdating() const { return m_running; }

protected:
    explicit Updater(QObject *host);
    virtual ~Updater();

    // The host's refresh.
    virtual QCoro::Task<void> updater() = 0;

private:
    QCoro::Task<void> _doUpdate(std::shared_ptr<Completer<void>> done);

    QPointer<QObject> m_host;
    QPointer<QTimer> m_timer;
    // Completes when the runs in progress are done; there while they run.
    std::shared_ptr<Completer<void>> m_done;
    bool m_running = false;
    bool m_rerun = false;
    Lifeline m_lifeline;
};
