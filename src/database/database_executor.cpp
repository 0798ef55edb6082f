#include "database/database_executor.h"

#include "database/database_exception.h"

std::exception_ptr DatabaseExecutor::closedError()
{
    return std::make_exception_ptr(DatabaseException(QStringLiteral("The database is closed")));
}

void DatabaseExecutor::runAlone(Job &job, SqliteConnection &connection)
{
    try {
        job.run(connection);
    } catch (...) {
        // A failing job must not end the worker: it goes to the job's caller.
        job.fail(std::current_exception());
        return;
    }
    job.complete();
}
