/*
 * Runs write jobs inside a shared transaction and holds back their results until it ends. Jobs
 * that succeed collect in m_ran, which add fills and commit empties; a failing job hears of its
 * error at once. Whether a transaction is open is asked of the connection each time, because
 * SQLite can end one during a failing statement.
 */
#include "database/write_group.h"

#include "database/sqlite_connection.h"

#include <deque>

namespace {

const QString &beginGroupSql()
{
    static const QString sql = QStringLiteral("BEGIN IMMEDIATE");
    return sql;
}
const QString &commitGroupSql()
{
    static const QString sql = QStringLiteral("COMMIT");
    return sql;
}
const QString &rollbackGroupSql()
{
    static const QString sql = QStringLiteral("ROLLBACK");
    return sql;
}
const QString &jobSavepointSql()
{
    static const QString sql = QStringLiteral("SAVEPOINT corvane_job");
    return sql;
}
const QString &releaseJobSql()
{
    static const QString sql = QStringLiteral("RELEASE corvane_job");
    return sql;
}
const QString &undoJobSql()
{
    static const QString sql = QStringLiteral("ROLLBACK TO corvane_job");
    return sql;
}

} // namespace

WriteGroup::WriteGroup(SqliteConnection &connection) : m_connection(connection) {}

WriteGroup::~WriteGroup()
{
    commit();
}

void WriteGroup::add(JobPtr job)
{
    // A local queue, because one call may have to run more than the new job: a lost transaction
    // puts the earlier jobs back in front.
    std::deque<JobPtr> toRun;
    toRun.push_back(std::move(job));
    while (!toRun.empty()) {
        JobPtr next = std::move(toRun.front());
        toRun.pop_front();
        if (!m_connection.inTransaction()) {
            try {
                m_connection.exec(beginGroupSql());
            } catch (...) {
                // Without a transaction the job must not run, so it fails alone; the next in the
                // queue tries its own BEGIN.
                next->fail(std::current_exception());
                continue;
            }
        }
        const bool several = next->kind() == DatabaseExecutor::JobKind::writeSeveral;
        std::exception_ptr error;
        try {
            if (several)
                m_connection.exec(jobSavepointSql());
            next->run(m_connection);
            if (several)
                m_connection.exec(releaseJobSql());
            m_ran.push_back(std::move(next));
            continue;
        } catch (...) {
            error = std::current_exception();
        }
        if (undoFailedJob(next)) {
            next->fail(error);
            continue;
        }
        // The transaction is gone, and with it the changes of the jobs that ran in it: they
        // run again, in their order, before the rest.
        next->fail(error);
        rollbackQuietly();
        // Walking backwards while pushing to the front keeps the order: with A, B in m_ran and C
        // queued, B goes in first, then A, giving A, B, C.
        for (auto it = m_ran.rbegin(); it != m_ran.rend(); ++it)
            toRun.push_front(std::move(*it));
        m_ran.clear();
    }
}

void WriteGroup::commit()
{
    std::vector<JobPtr> ran;
    // The group is empty before any job is told its result, so none can be reported twice.
    ran.swap(m_ran);
    // Also ends a transaction in which every job failed.
    if (m_connection.inTransaction()) {
        try {
            m_connection.exec(commitGroupSql());
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            // A failed COMMIT can leave the transaction open, for example when the database is
            // busy; it must end before the next BEGIN.
            rollbackQuietly();
            for (const JobPtr &job : ran)
                job->fail(error);
            return;
        }
    }
    for (const JobPtr &job : ran)
        job->complete();
}

bool WriteGroup::undoFailedJob(const JobPtr &job)
{
    if (!m_connection.inTransaction())
        return false;
    // A single statement that failed has been undone by SQLite.
    if (job->kind() != DatabaseExecutor::JobKind::writeSeveral)
        return true;
    try {
        m_connection.exec(undoJobSql());
        // ROLLBACK TO undoes the changes but leaves the savepoint on the stack; RELEASE removes
        // it.
        m_connection.exec(releaseJobSql());
        return true;
    } catch (...) {
        return false;
    }
}

void WriteGroup::rollbackQuietly()
{
    if (!m_connection.inTransaction())
        return;
    try {
        m_connection.exec(rollbackGroupSql());
    } catch (...) {
        // Only the job's own failure is reported.
    }
}
