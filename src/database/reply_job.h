#pragma once

#include "database/database_executor.h"
#include "database/database_reply.h"
#include "database/reply_inbox.h"

#include <cstddef>
#include <memory>
#include <type_traits>

// A job whose answer goes back as a DatabaseReply: the work, its answer and its place in the
// handle's inbox are one object, made once per statement.
//
// With an `OnError`, a job that cannot run or fails answers `onError(error)` instead of failing.
template <typename R, typename Work, typename OnError = std::nullptr_t>
class ReplyJob final : public DatabaseExecutor::Job,
                       public DatabaseReply<R>::State,
                       public std::enable_shared_from_this<ReplyJob<R, Work, OnError>>
{
    static constexpr bool answersErrors = !std::is_same_v<OnError, std::nullptr_t>;
    static_assert(!answersErrors || !std::is_void_v<R>, "an error answer needs a value type");

public:
    ReplyJob(DatabaseExecutor::JobKind kind, Work work, OnError onError,
             std::shared_ptr<ReplyInbox> inbox)
        : Job(kind), m_work(std::move(work)), m_onError(std::move(onError)),
          m_inbox(std::move(inbox))
    {}

    void run(SqliteConnection &connection) override
    {
        if constexpr (std::is_void_v<R>)
            m_work(connection);
        else
            this->value.emplace(m_work(connection));
    }

    void complete() override { m_inbox->deliver(this->shared_from_this()); }

    void fail(std::exception_ptr error) override
    {
        if constexpr (answersErrors)
            this->value.emplace(m_onError(error));
        else
            this->error = error;
        m_inbox->deliver(this->shared_from_this());
    }

private:
    Work m_work;
    [[no_unique_address]] OnError m_onError;
    std::shared_ptr<ReplyInbox> m_inbox;
};
