#include "database/database_executor.h"

#include "database/database_exception.h"

std::exception_ptr DatabaseExecutor::closedError()
{
    return std::make_exception_ptr(DatabaseException(QStringLiteral("The database is closed")));
}

void DatabaseExecutor::runJob(Job &job, SqliteConnection &connection)
{
    try {
        job.run(connection);
    } catch (...) {
        // A job reports its own failures; one that escapes must not end the worker.
        job.fail(std::current_exception());
    }
}
