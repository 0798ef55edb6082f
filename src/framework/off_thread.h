#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Work too heavy for the user-interface thread (reading a large answer) runs on Qt's shared
// thread pool while the caller waits without blocking the event loop:
//
//     const Json value = co_await offUiThread([text] { return parse(text); });
//     if (!alive)   // the owner may have gone while the work ran
//         co_return;
//
// The work gets copies and answers a value: it touches nothing the UI thread uses (no QObject,
// no registry, no log or database). What it throws reaches the caller as it was thrown.
template <typename F> auto offUiThread(F work) -> QCoro::Task<std::invoke_result_t<F &>>
{
    using Result = std::invoke_result_t<F &>;
    struct Outcome
    {
        std::optional<Result> value;
        std::exception_ptr failure;
    };
    Outcome outcome = co_await QtConcurrent::run([work = std::move(work)]() mutable {
        Outcome done;
        try {
            done.value.emplace(work());
        } catch (...) {
            done.failure = std::current_exception();
        }
        return done;
    });
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return std::move(*outcome.value);
}
