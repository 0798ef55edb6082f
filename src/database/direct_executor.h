#pragma once

#include "database/database_executor.h"
#include "database/sqlite_connection.h"

#include <deque>
#include <memory>

// Statements run on the caller's own thread, on a connection of their own to the file. Until
// the file's location is known, jobs wait in order.
class DirectExecutor : public DatabaseExecutor
{
public:
    DirectExecutor() = default;
    ~DirectExecutor() override;

    void start(const QString &path, SqliteConnection::Setup setup);
    void failToStart(std::exception_ptr error);

    void submit(JobPtr job) override;
    void shutdown() override;
    bool isWorker() const override { return false; }

private:
    void runQueued();

    std::unique_ptr<SqliteConnection> m_connection;
    std::deque<JobPtr> m_queue;
    std::exception_ptr m_closedError;
    bool m_running = false;
};
