/*
 * Serves database jobs from a queue on one thread, which creates, uses and closes the connection
 * inside `run`. `submit` adds jobs under `m_mutex`, which also guards the flags and the count of
 * waiting `alone` jobs. The loop takes a job with `takeNext` and either runs it alone or opens a
 * group, which `takeForGroup` feeds until it returns nothing and the group is committed. Shutdown
 * lets a running thread drain its queue first; after that `m_closedError` fails whatever is
 * submitted.
 */
#include "database/database_worker.h"

#include "database/write_group.h"
#include "framework/log.h"
#include "utils/extensions/string_colors.h"

#include <QElapsedTimer>

DatabaseWorker::DatabaseWorker()
{
    setObjectName(QStringLiteral("DatabaseWorker"));
}

DatabaseWorker::~DatabaseWorker()
{
    // The thread uses the members, so it must have ended before they are destroyed.
    shutdown();
}

void DatabaseWorker::start(const QString &path, SqliteConnection::Setup setup)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_stopping || m_closedError || isRunning())
            return;
        // Stored before the thread starts, because `run` reads both without the lock.
        m_path = path;
        m_setup = std::move(setup);
    }
    QThread::start();
}

void DatabaseWorker::failToStart(std::exception_ptr error)
{
    std::deque<JobPtr> jobs;
    {
        QMutexLocker lock(&m_mutex);
        if (isRunning() || m_closedError)
            return;
        m_closedError = error;
        jobs.swap(m_queue);
        m_aloneWaiting = 0;
    }
    // Failed after the lock is released: `m_mutex` is not recursive, so code resumed by a failure
    // could not call `submit` under it.
    failAll(std::move(jobs), error);
}

void DatabaseWorker::submit(JobPtr job)
{
    std::exception_ptr error;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_closedError && !m_stopping) {
            if (job->kind() == JobKind::alone)
                ++m_aloneWaiting;
            m_queue.push_back(std::move(job));
            // No wake is needed while the worker is busy, as it checks the queue under the lock
            // before it sleeps.
            if (m_idle)
                m_wake.wakeOne();
            return;
        }
        error = m_closedError ? m_closedError : closedError();
    }
    job->fail(error);
}

void DatabaseWorker::shutdown()
{
    std::deque<JobPtr> jobs;
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_wake.wakeOne();
        if (!isRunning()) {
            // Never started: nothing will serve what waits.
            if (!m_closedError)
                m_closedError = closedError();
            jobs.swap(m_queue);
            m_aloneWaiting = 0;
        }
    }
    // Empty when the thread is running, since the queue was then left for it to finish.
    failAll(std::move(jobs), closedError());
    wait();
}

void DatabaseWorker::failAll(std::deque<JobPtr> jobs, std::exception_ptr error)
{
    for (const JobPtr &job : jobs)
        job->fail(error);
}

DatabaseWorker::JobPtr DatabaseWorker::popFront()
{
    JobPtr job = std::move(m_queue.front());
    m_queue.pop_front();
    if (job->kind() == JobKind::alone)
        --m_aloneWaiting;
    return job;
}

DatabaseWorker::JobPtr DatabaseWorker::takeNext()
{
    QMutexLocker lock(&m_mutex);
    // The condition is checked again after each wake, as a wait can also end without a signal.
    while (m_queue.empty() && !m_stopping) {
        m_idle = true;
        m_wake.wait(&m_mutex);
        m_idle = false;
    }
    if (m_queue.empty()) {
        // Stopping with nothing left: later jobs fail from here on.
        m_closedError = closedError();
        return nullptr;
    }
    return popFront();
}

std::vector<DatabaseWorker::JobPtr> DatabaseWorker::takeForGroup(std::size_t groupSize,
                                                                 qint64 groupMs)
{
    std::vector<JobPtr> jobs;
    QMutexLocker lock(&m_mutex);
    // A read waiting further back takes every write before it into this group: otherwise it
    // would wait behind a second transaction. Without one, a full group is cut.
    const bool readWaits = m_aloneWaiting > 0;
    // With write, write, read, write waiting, room is 4, but the loop below stops at the read and
    // takes 2. Without a read, a group two jobs short of the limit gets room for 2.
    std::size_t room = readWaits ? m_queue.size()
                       : groupMs >= WriteGroup::maxMilliseconds || groupSize >= WriteGroup::maxJobs
                           ? 0
                           : WriteGroup::maxJobs - groupSize;
    // Nothing more waiting: commit at once rather than wait for company.
    while (room > 0 && !m_queue.empty() && m_queue.front()->kind() != JobKind::alone) {
        jobs.push_back(popFront());
        --room;
    }
    return jobs;
}

void DatabaseWorker::run()
{
    Log::note(StringColors::yellow(QStringLiteral("Database worker started")));
    SqliteConnection connection(m_path, m_setup);
    while (JobPtr job = takeNext()) {
        if (job->kind() == JobKind::alone) {
            runAlone(*job, connection);
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        WriteGroup group(connection);
        group.add(std::move(job));
        // Writes that arrive while the group is being filled can still join it in the next round.
        for (;;) {
            std::vector<JobPtr> more = takeForGroup(group.size(), timer.elapsed());
            if (more.empty())
                break;
            for (JobPtr &next : more)
                group.add(std::move(next));
        }
        group.commit();
    }
    connection.close();
}
