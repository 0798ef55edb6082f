#pragma once

// Waiting in tests for the reply of a job run through Database::run, the way `await` waits
// for tasks and futures.

#include "database/database_reply.h"
#include "support/test_await.h"

#include <QCoroTask>

#include <type_traits>

namespace ReplyAwaitDetail {

template <typename T> QCoro::Task<T> replyTask(DatabaseReply<T> reply)
{
    if constexpr (std::is_void_v<T>)
        co_await reply;
    else
        co_return co_await reply;
}

} // namespace ReplyAwaitDetail

// The reply's answer, or its failure rethrown.
template <typename T> T awaitReply(DatabaseReply<T> reply)
{
    return await(ReplyAwaitDetail::replyTask<T>(std::move(reply)));
}
