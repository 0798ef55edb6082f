#pragma once

#include "framework/log.h"

#include <QCoroTask>
#include <QString>

#include <concepts>
#include <exception>
#include <utility>

// The one way to let a started coroutine run on without anybody waiting for it:
//
//     detached(persona->saveToDatabase(), QStringLiteral("Saving persona ") + id);
//
// A failure is reported through Log::error under `what` (or handed to `onFailure`, for code
// with a report of its own); it never reaches the event loop. A task dropped without this
// loses its failure or, worse, lets it escape; a coroutine that must react to its own failure
// (stop a timer, fail its waiters) catches it itself and is still started through here.
// Whatever the task touches after a wait it checks with a Lifeline guard.

namespace DetachedDetail {

template <typename T, typename OnFailure>
QCoro::Task<> watch(QCoro::Task<T> task, OnFailure onFailure)
{
    try {
        co_await std::move(task);
    } catch (...) {
        try {
            onFailure(std::current_exception());
        } catch (...) {
            // Reporting a failure must not become a failure of its own.
        }
    }
}

} // namespace DetachedDetail

template <typename T, typename OnFailure>
requires std::invocable<OnFailure &, std::exception_ptr>
void detached(QCoro::Task<T> task, OnFailure onFailure)
{
    // The watching coroutine owns the task; it ends when the task has ended.
    DetachedDetail::watch(std::move(task), std::move(onFailure));
}

template <typename T> void detached(QCoro::Task<T> task, const QString &what)
{
    detached(std::move(task), [what](std::exception_ptr error) {
        Log::error(what + QStringLiteral(": ") + Log::describe(error));
    });
}
