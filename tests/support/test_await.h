#pragma once

// Waiting for asynchronous results in test code, the one way.
//
// `await(task)` and `await(future)` run a local event loop until the operation has ended, then
// answer its result or rethrow its failure. They stand in for QCoro::waitFor, which quits its
// loop only after a value arrived: a task that throws leaves it waiting for ever.
//
// `startTask(task)` starts a task without waiting and answers its `TaskOutcome`, for cases that
// keep several operations in flight (wait with QTRY_VERIFY(outcome->done)).

#include <QCoroFuture>
#include <QCoroTask>
#include <QEventLoop>
#include <QFuture>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace TestAwaitDetail {

template <typename T>
using Slot = std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>>;

struct Ending
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
};

template <typename T> QCoro::Task<> runToEnd(QCoro::Task<T> task, Slot<T> *result, Ending *ending)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            result->emplace(co_await std::move(task));
    } catch (...) {
        ending->failure = std::current_exception();
    }
    ending->done = true;
    ending->loop.quit();
}

template <typename T> QCoro::Task<T> futureTask(QFuture<T> future)
{
    if constexpr (std::is_void_v<T>)
        co_await future;
    else
        co_return co_await future;
}

} // namespace TestAwaitDetail

template <typename T> T await(QCoro::Task<T> task)
{
    TestAwaitDetail::Slot<T> result;
    TestAwaitDetail::Ending ending;
    auto driver = TestAwaitDetail::runToEnd<T>(std::move(task), &result, &ending);
    if (!ending.done)
        ending.loop.exec();
    if (ending.failure)
        std::rethrow_exception(ending.failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

template <typename T> T await(QFuture<T> future)
{
    return await(TestAwaitDetail::futureTask<T>(std::move(future)));
}

// The end of a task started with `startTask`.
template <typename T> struct TaskOutcome
{
    bool done = false;
    TestAwaitDetail::Slot<T> value;
    std::exception_ptr error;

    // The text of the failure (what() of a std::exception), empty without one.
    QString errorText() const
    {
        if (!error)
            return {};
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("unknown error");
        }
    }

    // The failure as E, none when there is none or it is of another type.
    template <typename E> std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E &e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

namespace TestAwaitDetail {

template <typename T>
QCoro::Task<> recordOutcome(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome->value = co_await std::move(task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

} // namespace TestAwaitDetail

template <typename T> std::shared_ptr<TaskOutcome<T>> startTask(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    TestAwaitDetail::recordOutcome<T>(std::move(task), outcome);
    return outcome;
}
