#pragma once

#include "database/database_executor.h"
#include "database/sqlite_connection.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <deque>
#include <memory>
#include <optional>

// The database worker: a thread of its own that owns the SQLite connection and runs the jobs it
// receives one after the other, in arrival order.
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

    void submit(Job job) override;
    void shutdown() override;
    bool isWorker() const override { return true; }

protected:
    void run() override;

private:
    void failAll(std::deque<Job> jobs, std::exception_ptr error);

    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Job> m_queue;
    bool m_stopping = false;
    std::exception_ptr m_closedError; // set once no job can run any more
    QString m_path;
    SqliteConnection::Setup m_setup;
};
