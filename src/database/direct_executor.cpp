/*
 * Runs database jobs inside the call that submits them, or queues them until `start` creates the
 * connection. Both paths meet in `runQueued`, which runs `alone` jobs singly and commits
 * neighbouring writes as a group. Shutdown finishes the queue before closing the connection, and
 * later jobs fail with the stored error.
 */
#include "database/direct_executor.h"

#include "database/write_group.h"

DirectExecutor::~DirectExecutor()
{
    shutdown();
}

void DirectExecutor::start(const QString &path, SqliteConnection::Setup setup)
{
    if (m_connection || m_closedError)
        return;
    m_connection = std::make_unique<SqliteConnection>(path, std::move(setup));
    runQueued();
}

void DirectExecutor::failToStart(std::exception_ptr error)
{
    if (m_connection || m_closedError)
        return;
    // Set before the jobs fail, so that a job submitted from a failure handler fails at once
    // instead of queueing.
    m_closedError = error;
    std::deque<JobPtr> jobs;
    jobs.swap(m_queue);
    for (const JobPtr &job : jobs)
        job->fail(error);
}

void DirectExecutor::submit(JobPtr job)
{
    if (m_closedError) {
        job->fail(m_closedError);
        return;
    }
    m_queue.push_back(std::move(job));
    if (m_connection)
        runQueued();
}

void DirectExecutor::runQueued()
{
    // A job that finishes may resume code that submits the next one: keep one loop running.
    if (m_running)
        return;
    // A nested `submit` only appends its job and returns; the outer loop picks it up in order.
    m_running = true;
    while (!m_queue.empty() && m_connection) {
        JobPtr job = std::move(m_queue.front());
        m_queue.pop_front();
        if (job->kind() == JobKind::alone) {
            runAlone(*job, *m_connection);
            continue;
        }
        // Writes queued together (before the file's location was known) share one commit.
        WriteGroup group(*m_connection);
        group.add(std::move(job));
        while (!m_queue.empty() && m_queue.front()->kind() != JobKind::alone &&
               group.size() < WriteGroup::maxJobs) {
            JobPtr next = std::move(m_queue.front());
            m_queue.pop_front();
            group.add(std::move(next));
        }
        group.commit();
    }
    m_running = false;
}

void DirectExecutor::shutdown()
{
    if (m_connection) {
        runQueued();
        m_connection->close();
        m_connection.reset();
    }
    // An error from `failToStart` is kept, so later jobs still report the original cause.
    if (!m_closedError)
        m_closedError = closedError();
    std::deque<JobPtr> jobs;
    jobs.swap(m_queue);
    for (const JobPtr &job : jobs)
        job->fail(m_closedError);
}
