#pragma once

#include "database/database_executor.h"

#include <QtGlobal>

#include <cstddef>
#include <vector>

// Consecutive write jobs committed as one transaction.
//
// Committing costs far more than an insert, so the writes that wait next to each other share
// one commit. The transaction begins with the first job (BEGIN IMMEDIATE: the write lock is
// taken at once, waiting out another connection's write). A job that fails takes only its own
// changes with it: SQLite undoes a failing statement by itself, and a job of several statements
// runs under a savepoint of its own, which is rolled back (a savepoint for every job would
// copy every page it touches and halve the rate of single inserts). When SQLite gives up the
// whole transaction on an error (a full disk, an I/O error), the job that caused it fails and
// the jobs that had run in it run again in a new one, ahead of the rest. `commit` hands every
// job its result after COMMIT, or fails them all with the error of a COMMIT that did not go
// through: no caller hears of a change that is not in the file.
//
// Write jobs never begin or end a transaction themselves.
class WriteGroup
{
public:
    using JobPtr = DatabaseExecutor::JobPtr;

    // Where a queue of writes is cut into groups when nothing else waits behind them: a few
    // hundred statements, or a few milliseconds of work, so that callers hear of their results
    // in good time.
    static constexpr std::size_t maxJobs = 500;
    static constexpr qint64 maxMilliseconds = 10;

    explicit WriteGroup(SqliteConnection &connection);
    // Commits what has run.
    ~WriteGroup();
    WriteGroup(const WriteGroup &) = delete;
    WriteGroup &operator=(const WriteGroup &) = delete;

    // Runs the job inside the group's transaction (beginning it when none is open); a job that
    // fails is failed at once.
    void add(JobPtr job);
    // Commits and hands over every result, or fails every job of the group.
    void commit();
    // Jobs that have run and wait for the commit.
    std::size_t size() const { return m_ran.size(); }

private:
    // Undoes the changes of the job that just failed; false when the transaction itself is
    // gone.
    bool undoFailedJob(const JobPtr &job);
    void rollbackQuietly();

    SqliteConnection &m_connection;
    std::vector<JobPtr> m_ran;
};
