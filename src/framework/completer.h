#pragma once

#include <QFuture>
#include <QPromise>

#include <exception>
#include <memory>

// A one-time asynchronous result that many may await (`co_await completer.future()`).
// The first complete or fail wins; later calls are ignored. Awaiting after completion
// resumes at once.
template<typename T>
class Completer
{
public:
    Completer() { m_promise->start(); }
    Completer(const Completer &) = delete;
    Completer &operator=(const Completer &) = delete;

    QFuture<T> future() const { return m_promise->future(); }
    bool isCompleted() const { return m_done; }

    void complete(T value)
    {
        if (m_done)
            return;
        m_done = true;
        m_promise->addResult(std::move(value));
        m_promise->finish();
    }

    void fail(std::exception_ptr error)
    {
        if (m_done)
            return;
        m_done = true;
        m_promise->setException(error);
        m_promise->finish();
    }

private:
    std::unique_ptr<QPromise<T>> m_promise = std::make_unique<QPromise<T>>();
    bool m_done = false;
};

template<>
class Completer<void>
{
public:
    Completer() { m_promise->start(); }
    Completer(const Completer &) = delete;
    Completer &operator=(const Completer &) = delete;

    QFuture<void> future() const { return m_promise->future(); }
    bool isCompleted() const { return m_done; }

    void complete()
    {
        if (m_done)
            return;
        m_done = true;
        m_promise->finish();
    }

    void fail(std::exception_ptr error)
    {
        if (m_done)
            return;
        m_done = true;
        m_promise->setException(error);
        m_promise->finish();
    }

private:
    std::unique_ptr<QPromise<void>> m_promise = std::make_unique<QPromise<void>>();
    bool m_done = false;
};
