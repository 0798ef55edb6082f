#pragma once

#include "database/database_executor.h"
#include "database/sqlite_connection.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <deque>
#include <memory>
#include <vector>

// The database worker: a thread of its own that owns the SQLite connection and runs the jobs it
// receives one after the other, in arrival order.
//
// Writes that wait next to each other in the queue are committed together (WriteGroup): a burst
// of log rows costs a few commits instead of one per row. A group ends at a job that must run
// alone (a read, say), so a read waits for the one transaction holding the writes issued before
// it and then runs; without a read waiting, a group is cut after `WriteGroup::maxJobs` jobs or
// `WriteGroup::maxMilliseconds` of work, so that its callers hear of their results in good time.
//
// Jobs may be submitted from the moment the worker exists; they wait in its queue until
// `start` has been given the file's location. Every submitted job is either run or failed,
// also when the worker is shut down or could not be started.
class DatabaseWorker : public QThread, public DatabaseExecutor
{
    Q_OBJECT
public:
    DatabaseWorker();
    ~DatabaseWorker() override;

    // Opens `path` (on the first job) and starts serving the queue.
    void start(const QString &path, SqliteConnection::Setup setup);
    // The worker will never start: queued and later jobs fail with `error`.
    void failToStart(std::exception_ptr error);

    void submit(JobPtr job) override;
    void shutdown() override;
    bool isWorker() const override { return true; }

protected:
    void run() override;

private:
    void failAll(std::deque<JobPtr> jobs, std::exception_ptr error);
    // Takes the front job; none when stopping with nothing left.
    JobPtr takeNext();
    // Takes the writes waiting at the front that should join the open group.
    std::vector<JobPtr> takeForGroup(std::size_t groupSize, qint64 groupMs);
    JobPtr popFront();

    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<JobPtr> m_queue;
    std::size_t m_aloneWaiting = 0; // jobs of kind `alone` in the queue
    bool m_idle = false;            // the worker waits for `m_wake`
    bool m_stopping = false;
    std::exception_ptr m_closedError; // set once no job can run any more
    QString m_path;
    SqliteConnection::Setup m_setup;
};
