#pragma once

#include <exception>
#include <memory>

class SqliteConnection;

// Where a handle's statements run: on the database worker, or directly on the caller's thread.
// Jobs run one after the other in the order they were submitted; a job submitted before the
// connection is ready waits for it. When the connection cannot be had (it failed to start, or
// it was shut down), the job's `fail` is called instead of `run`.
class DatabaseExecutor
{
public:
    enum class JobKind {
        // Changes rows with one statement. Runs inside a transaction shared with the writes
        // queued next to it; SQLite undoes a failing statement by itself, so its failure takes
        // nothing else with it. Its result is handed over once that transaction has committed.
        // Its only failure is its statement's own.
        write,
        // Changes rows with several statements that stand or fall together: as `write`, under
        // a savepoint of its own, so that a failure undoes all of its changes and only those.
        writeSeveral,
        // Runs by itself, outside any transaction (reads, pragmas, copies of the file); its
        // result is handed over as soon as it has run.
        alone,
    };

    // One piece of work for the connection. Exactly one of `complete` and `fail` is called,
    // once.
    class Job
    {
    public:
        explicit Job(JobKind kind) : m_kind(kind) {}
        virtual ~Job() = default;
        Job(const Job &) = delete;
        Job &operator=(const Job &) = delete;

        JobKind kind() const { return m_kind; }
        // Runs the job's statements and keeps its result; a failure is thrown. May run again
        // when SQLite gave up the transaction it ran in for another job's failure.
        virtual void run(SqliteConnection &connection) = 0;
        // Hands the kept result over, once the job's changes are in the file.
        virtual void complete() = 0;
        virtual void fail(std::exception_ptr error) = 0;

    private:
        JobKind m_kind;
    };
    // Shared with the reply that waits for the job, so that one allocation serves both.
    using JobPtr = std::shared_ptr<Job>;

    virtual ~DatabaseExecutor() = default;
    virtual void submit(JobPtr job) = 0;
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
