#pragma once

#include "database/reply_inbox.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// The answer of one job of a `Database` handle, awaited once (`co_await reply`) on the
// handle's thread.
//
// A QFuture awaited through a watcher costs an object, a connection and several posted events
// per answer, which made a burst of log rows wait on the UI thread rather than on the disk. The
// answer arrives through the handle's ReplyInbox instead and resumes its coroutine directly.
template <typename T> class DatabaseReply
{
public:
    class State : public ReplyInbox::Pending
    {
    public:
        // Filled where the job ran; read only after the inbox has handed the answer over.
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        std::exception_ptr error;

        bool isDone() const { return m_done; }
        void wait(std::coroutine_handle<> waiter) { m_waiter = waiter; }

        void settle() override
        {
            m_done = true;
            if (std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
                waiter.resume();
        }

    private:
        bool m_done = false;
        std::coroutine_handle<> m_waiter;
    };

    explicit DatabaseReply(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    bool await_ready() const noexcept { return m_state->isDone(); }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { m_state->wait(waiter); }
    T await_resume()
    {
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_state->value);
    }

private:
    std::shared_ptr<State> m_state;
};
