#pragma once

#include <exception>
#include <functional>

class SqliteConnection;

// Where a handle's statements run: on the database worker, or directly on the caller's thread.
// Jobs run one after the other in the order they were submitted; a job submitted before the
// connection is ready waits for it. When the connection cannot be had (it failed to start, or
// it was shut down), the job's `fail` is called instead of `run`.
class DatabaseExecutor
{
public:
    struct Job
    {
        std::function<void(SqliteConnection &)> run;
        std::function<void(std::exception_ptr)> fail;
    };

    virtual ~DatabaseExecutor() = default;
    virtual void submit(Job job) = 0;
    // Runs what is queued, closes the connection; later jobs fail.
    virtual void shutdown() = 0;
    // True when statements run on a worker thread of their own.
    virtual bool isWorker() const = 0;

protected:
    // The error of a job that finds the connection shut down.
    static std::exception_ptr closedError();
    // Runs the job; a failure that escapes it goes to its `fail`.
    static void runJob(Job &job, SqliteConnection &connection);
};
