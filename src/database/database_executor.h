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
    enum class JobKind {
        // Changes rows. Runs inside a transaction shared with the writes queued next to it,
        // under a savepoint of its own, so that its statements count together and its failure
        // undoes only its own changes. Its result is handed over once that transaction has
        // committed.
        write,
        // Runs by itself, outside any transaction (reads, pragmas, copies of the file); its
        // result is handed over as soon as it has run.
        alone,
    };

    struct Job
    {
        JobKind kind = JobKind::alone;
        // Runs the job's statements and keeps its result; a failure is thrown. May run again
        // when SQLite gave up the transaction it ran in for another job's failure.
        std::function<void(SqliteConnection &)> run;
        // Hands the kept result over, once the job's changes are in the file.
        std::function<void()> complete;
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
    // Runs a job of kind `alone` and hands over its result or its failure.
    static void runAlone(Job &job, SqliteConnection &connection);
};
