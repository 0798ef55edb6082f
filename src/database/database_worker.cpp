#include "database/database_worker.h"

#include "framework/log.h"
#include "utils/extensions/string_colors.h"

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
    }
    failAll(std::move(jobs), error);
}

void DatabaseWorker::submit(Job job)
{
    std::exception_ptr error;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_closedError && !m_stopping) {
            m_queue.push_back(std::move(job));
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

void DatabaseWorker::run()
{
    Log::note(StringColors::yellow(QStringLiteral("Database worker started")));
    SqliteConnection connection(m_path, m_setup);
    for (;;) {
        std::deque<Job> jobs;
        {
            QMutexLocker lock(&m_mutex);
            while (m_queue.empty() && !m_stopping)
                m_wake.wait(&m_mutex);
            if (m_queue.empty()) {
                // Stopping with nothing left: later jobs fail from here on.
                m_closedError = closedError();
                break;
            }
            jobs.swap(m_queue);
        }
        for (Job &job : jobs)
            runJob(job, connection);
    }
    connection.close();
}
