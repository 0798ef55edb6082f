#pragma once

// A pause of a coroutine that belongs to an object:
//
//     co_await ownedSleep(this, delay);
//     if (!alive)
//         co_return; // ended early: the owner went
//
// It ends after `delay`, or at once when `owner` is destroyed first. A plain `QCoro::sleepFor`
// of an object that goes (or of a process that ends) never resumes: its coroutine frame, and
// everything the frame holds, stay suspended for good. Here the timer is the owner's child, and
// its destruction resumes the coroutine, which then finds its `Lifeline` guard ended (an
// owner's lifeline ends before its children go) and returns. An owner already gone resumes at
// once. Use on the owner's thread only.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>

class OwnedSleep
{
public:
    OwnedSleep(QObject *owner, std::chrono::milliseconds delay) : m_owner(owner), m_delay(delay) {}

    bool await_ready() const noexcept { return m_owner.isNull(); }

    void await_suspend(std::coroutine_handle<> waiter)
    {
        auto *timer = new QTimer(m_owner.data());
        timer->setSingleShot(true);
        // The coroutine resumes from exactly one of the two: the time is up, or the timer goes
        // with its owner.
        auto whenGone = std::make_shared<QMetaObject::Connection>();
        *whenGone = QObject::connect(timer, &QObject::destroyed, [waiter] { waiter.resume(); });
        QObject::connect(timer, &QTimer::timeout, timer, [timer, whenGone, waiter] {
            QObject::disconnect(*whenGone);
            timer->deleteLater();
            waiter.resume();
        });
        timer->start(m_delay);
    }

    void await_resume() const noexcept {}

private:
    QPointer<QObject> m_owner;
    std::chrono::milliseconds m_delay;
};

inline OwnedSleep ownedSleep(QObject *owner, std::chrono::milliseconds delay)
{
    return OwnedSleep(owner, delay);
}
