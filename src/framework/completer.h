#pragma once

#include <QFuture>
#include <QPromise>

#include <exception>
#include <memory>

// What every Completer has: the promise, the first-call-wins guard and failing.
template <typename T> class CompleterBase
{
public:
    CompleterBase() { m_promise->start(); }
    CompleterBase(const CompleterBase &) = delete;
    CompleterBase &operator=(const CompleterBase &) = delete;

    QFuture<T> future() const { return m_promise->future(); }
    bool isCompleted() const { return m_done; }

    void fail(std::exception_ptr error)
    {
        if (!settle())
            return;
        m_promise->setException(error);
        m_promise->finish();
    }

protected:
    // True for the first call only.
    bool settle()
    {
        if (m_done)
            return false;
        m_done = true;
        return true;
    }

    std::unique_ptr<QPromise<T>> m_promise = std::make_unique<QPromise<T>>();

private:
    bool m_done = false;
};

// A one-time asynchronous result that many may await (`co_await completer.future()`).
// The first complete or fail wins; later calls are ignored. Awaiting after completion
// resumes at once.
template <typename T> class Completer : public CompleterBase<T>
{
public:
    void complete(T value)
    {
        if (!this->settle())
            return;
        this->m_promise->addResult(std::move(value));
        this->m_promise->finish();
    }
};

template <> class Completer<void> : public CompleterBase<void>
{
public:
    void complete()
    {
        if (!settle())
            return;
        m_promise->finish();
    }
};
