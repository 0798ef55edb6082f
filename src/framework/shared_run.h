#pragma once

#include "framework/completer.h"
#include "framework/detached.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QHash>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace SharedRunDetail {

template <typename T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<Completer<T>> done,
                    std::function<void()> finished)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            done->complete();
        } else {
            done->complete(co_await std::move(task));
        }
    } catch (...) {
        done->fail(std::current_exception());
    }
    finished();
}

// Waits until `before` has ended, whether it completed or failed.
template <typename T> QCoro::Task<> ended(QFuture<T> before)
{
    try {
        co_await before;
    } catch (...) {
        // The run before failed: its own joiners hear of it; the next one goes on.
    }
}

// `drive` for a queued run: `start` is called only once the run before has ended.
template <typename T, typename Start>
QCoro::Task<> driveAfter(std::shared_ptr<Completer<T>> before, Start start,
                         std::shared_ptr<Completer<T>> done, std::function<void()> finished)
{
    if (before && !before->isCompleted())
        co_await ended(before->future());
    co_await drive<T>(start(), std::move(done), std::move(finished));
}

} // namespace SharedRunDetail

// Joins callers to one run of an asynchronous operation instead of starting it again:
//
//     QFuture<bool> Persona::load() { return m_load.join([this] { return runLoad(); }); }
//
// The first join starts the run; joins while it runs get the same result. With
// `Keep::result` the finished run's result is kept too (later joins get it at once) until
// `restart` or `forget`; with `Keep::whileRunning` the next join after the end starts anew.
// A failure reaches every joiner. The run outlives the SharedRun if it must (its joiners
// still get their result): the operation itself checks that its owner still exists.
//
// Runs that must not overlap but may not be merged either (each read of an answer into a
// chat channel, whose later answer's values must stay) go into a queue with `queue`: each
// starts once the one queued before it has ended, in the order they were queued.
template <typename T> class SharedRun
{
public:
    enum class Keep { whileRunning, result };

    explicit SharedRun(Keep keep = Keep::whileRunning) : m_keep(keep) {}
    SharedRun(const SharedRun &) = delete;
    SharedRun &operator=(const SharedRun &) = delete;

    // `start` is called only when a new run begins; it answers a QCoro::Task<T>.
    template <typename Start> QFuture<T> join(Start &&start)
    {
        if (m_state && m_state->current)
            return m_state->current->future();
        return restart(std::forward<Start>(start));
    }

    // Starts a new run whatever is in flight; later joins get the new one, earlier joiners
    // keep theirs.
    template <typename Start> QFuture<T> restart(Start &&start)
    {
        if (!m_state)
            m_state = std::make_shared<State>();
        auto done = std::make_shared<Completer<T>>();
        m_state->current = done;
        const QFuture<T> future = done->future();
        detached(SharedRunDetail::drive<T>(start(), done, whenEnded(done)),
                 QStringLiteral("Shared run"));
        return future;
    }

    // Queues a new run: `start` is called once the run queued last (or in flight) has ended,
    // completed or failed, so runs queued one after the other go one at a time in their order.
    // Later joins get this run. `start` is called also when the SharedRun has gone meanwhile:
    // it checks its owner, as any run does.
    template <typename Start> QFuture<T> queue(Start &&start)
    {
        if (!m_state)
            m_state = std::make_shared<State>();
        std::shared_ptr<Completer<T>> before = m_state->current;
        auto done = std::make_shared<Completer<T>>();
        m_state->current = done;
        const QFuture<T> future = done->future();
        detached(SharedRunDetail::driveAfter<T>(std::move(before), std::forward<Start>(start), done,
                                                whenEnded(done)),
                 QStringLiteral("Queued run"));
        return future;
    }

    // The next join starts a new run; a run in flight still answers its own joiners.
    void forget()
    {
        if (m_state)
            m_state->current.reset();
    }

    // True while a run is in flight or a kept result is held.
    bool hasRun() const { return m_state && m_state->current; }

private:
    struct State
    {
        std::shared_ptr<Completer<T>> current;
    };

    // What a run does when it has ended: unless its result is kept, the next join starts anew
    // (when the run is still the current one: a later restart or queue has replaced it).
    std::function<void()> whenEnded(const std::shared_ptr<Completer<T>> &done) const
    {
        std::weak_ptr<State> state = m_state;
        const bool keep = m_keep == Keep::result;
        return [state, done, keep] {
            if (keep)
                return;
            if (const auto alive = state.lock(); alive && alive->current == done)
                alive->current.reset();
        };
    }

    Keep m_keep;
    // Made by the first run: most owners (the thousands of people and projects the client
    // database brings) never start one.
    std::shared_ptr<State> m_state;
};

// One SharedRun per key: joins with the same key share a run. With `Keep::whileRunning` a
// finished run is forgotten; with `Keep::result` its result stays for later joins of the key
// (and of the keys `alsoUnder` added) until `forgetAll`.
template <typename Key, typename T> class KeyedSharedRun
{
public:
    using Keep = typename SharedRun<T>::Keep;

    explicit KeyedSharedRun(Keep keep = Keep::whileRunning) : m_keep(keep) {}
    KeyedSharedRun(const KeyedSharedRun &) = delete;
    KeyedSharedRun &operator=(const KeyedSharedRun &) = delete;

    template <typename Start> QFuture<T> join(const Key &key, Start &&start)
    {
        if (const auto found = m_state->running.constFind(key); found != m_state->running.cend())
            return (*found)->future();
        auto done = std::make_shared<Completer<T>>();
        m_state->running.insert(key, done);
        const QFuture<T> future = done->future();
        std::weak_ptr<State> state = m_state;
        const bool keep = m_keep == Keep::result;
        detached(SharedRunDetail::drive<T>(start(), done,
                                           [state, done, key, keep] {
                                               if (keep)
                                                   return;
                                               if (const auto alive = state.lock();
                                                   alive && alive->running.value(key) == done)
                                                   alive->running.remove(key);
                                           }),
                 QStringLiteral("Shared run"));
        return future;
    }

    // Joins under `also` get from now on what joins under `key` get (nothing when `key` has
    // no run).
    void alsoUnder(const Key &key, const Key &also)
    {
        if (const auto found = m_state->running.constFind(key); found != m_state->running.cend())
            m_state->running.insert(also, *found);
    }

    // True while the key's run is in flight or its kept result is held.
    bool isRunning(const Key &key) const { return m_state->running.contains(key); }
    void forgetAll() { m_state->running.clear(); }

private:
    struct State
    {
        QHash<Key, std::shared_ptr<Completer<T>>> running;
    };

    Keep m_keep;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
