#include "database/database_worker.h"

#include "database/write_group.h"
#include "utils/extensions/log.h"
#include "utils/extensions/string_colors.h"

#include <QElapsedTimer>

DatabaseWorker::DatabaseWorker()
{
    setObjectName(QStringLiteral("DatabaseWorker"));
}

DatabaseWorker::~DatabaseWorker()
{
    shutdown();
}

void DatabaseWorker::start(const QString &path, SqliteConnection::Setup setup)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_stopping || m_closedError || isRunning())
            return;
        m_path = path;
        m_setup = std::move(setup);
    }
    QThread::start();
}

void DatabaseWorker::failToStart(std::exception_ptr error)
{
    std::deque<Job> jobs;
    {
        QMutexLocker lock(&m_mutex);
        if (isRunning() || m_closedError)
            return;
        m_closedError = error;
        jobs.swap(m_queue);
        m_aloneWaiting = 0;
    }
    failAll(std::move(jobs), error);
}

void DatabaseWorker::submit(Job job)
{
    std::exception_ptr error;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_closedError && !m_stopping) {
            pushBack(std::move(job));
            m_wake.wakeOne();
            return;
        }
        error = m_closedError ? m_closedError : closedError();
    }
    job.fail(error);
}

void DatabaseWorker::shutdown()
{
    std::deque<Job> jobs;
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
    failAll(std::move(jobs), closedError());
    wait();
}

void DatabaseWorker::failAll(std::deque<Job> jobs, std::exception_ptr error)
{
    for (Job &job : jobs)
        job.fail(error);
}

void DatabaseWorker::pushBack(Job job)
{
    if (job.kind == JobKind::alone)
        ++m_aloneWaiting;
    m_queue.push_back(std::move(job));
}

DatabaseWorker::Job DatabaseWorker::popFront()
{
    Job job = std::move(m_queue.front());
    m_queue.pop_front();
    if (job.kind == JobKind::alone)
        --m_aloneWaiting;
    return job;
}

std::optional<DatabaseWorker::Job> DatabaseWorker::takeNext()
{
    QMutexLocker lock(&m_mutex);
    while (m_queue.empty() && !m_stopping)
        m_wake.wait(&m_mutex);
    if (m_queue.empty()) {
        // Stopping with nothing left: later jobs fail from here on.
        m_closedError = closedError();
        return std::nullopt;
    }
    return popFront();
}

std::optional<DatabaseWorker::Job> DatabaseWorker::takeForGroup(std::size_t groupSize,
                                                                qint64 groupMs)
{
    QMutexLocker lock(&m_mutex);
    // Nothing more waiting: commit at once rather than wait for company.
    if (m_queue.empty() || m_queue.front().kind != JobKind::write)
        return std::nullopt;
    // A full group is cut, unless a read waits further back: it would then wait behind a
    // second transaction.
    if ((groupSize >= WriteGroup::maxJobs || groupMs >= WriteGroup::maxMilliseconds) &&
        m_aloneWaiting == 0)
        return std::nullopt;
    return popFront();
}

void DatabaseWorker::run()
{
    Log::note(StringColors::yellow(QStringLiteral("Database worker started")));
    SqliteConnection connection(m_path, m_setup);
    while (std::optional<Job> job = takeNext()) {
        if (job->kind == JobKind::alone) {
            runAlone(*job, connection);
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        WriteGroup group(connection);
        group.add(std::move(*job));
        while (std::optional<Job> next = takeForGroup(group.size(), timer.elapsed()))
            group.add(std::move(*next));
        group.commit();
    }
    connection.close();
}
