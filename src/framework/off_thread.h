#pragma once

// Heavy work that must not hold up the user-interface thread (reading a large answer into
// records) runs on a worker of the global thread pool and hands its result back to the waiting
// coroutine on the thread that awaits it:
//
//     const FileResponse file = co_await offThread([answer] { return read(answer); });
//
// Work of a kind that may keep many threads busy for a while runs on a pool of its own
// (`offThread(&pool, work)`), so that it holds up nothing else that waits for the global pool.
//
// Work that a newer request may overtake while it waits for a worker (a page of rows for a
// query the user has since changed) gives a test the worker makes just before it would start:
// `offThreadIfWanted(&pool, stillWanted, work)` runs `work` only when `stillWanted()` holds
// then, and answers none when it did not run. The test runs on the worker: it reads only what
// is safe from any thread (an atomic counter of requests).
//
// An exception of the work is thrown again where it is awaited, as its own type. The work gets
// only what it captures: it must share nothing with the user-interface thread but immutable
// values (implicitly shared Qt values, shared pointers to const). As with every wait, the
// awaiting code checks its owner afterwards.

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

template <typename Work>
QCoro::Task<std::invoke_result_t<Work &>> offThread(QThreadPool *pool, Work work)
{
    using Result = std::invoke_result_t<Work &>;
    static_assert(!std::is_void_v<Result>, "offThread hands back a result");
    struct Outcome
    {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    const auto outcome = std::make_shared<Outcome>();
    co_await QtConcurrent::run(pool, [work = std::move(work), outcome]() mutable {
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->error = std::current_exception();
        }
    });
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(*outcome->value);
}

template <typename Work> QCoro::Task<std::invoke_result_t<Work &>> offThread(Work work)
{
    return offThread(QThreadPool::globalInstance(), std::move(work));
}

template <typename StillWanted, typename Work>
QCoro::Task<std::optional<std::invoke_result_t<Work &>>>
offThreadIfWanted(QThreadPool *pool, StillWanted stillWanted, Work work)
{
    using Result = std::invoke_result_t<Work &>;
    return offThread(pool,
                     [stillWanted = std::move(stillWanted),
                      work = std::move(work)]() mutable -> std::optional<Result> {
                         if (!stillWanted())
                             return std::nullopt;
                         return work();
                     });
}

// Lets go of a large value (a map of thousands of records) on the global thread pool, so that
// freeing it does not hold the user-interface thread: it is freed there when this reference is
// its last, else where its last reference goes.
template <typename T> void releaseOffThread(std::shared_ptr<T> value)
{
    if (!value)
        return;
    QThreadPool::globalInstance()->start([held = std::move(value)]() mutable { held.reset(); });
}
