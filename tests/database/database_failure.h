#pragma once

#include "database/database_exception.h"

#include <QCoroTask>
#include <QString>

// The message a database statement fails with; empty when it succeeds.
inline QCoro::Task<QString> databaseFailureOf(QCoro::Task<int> task)
{
    try {
        co_await task;
    } catch (const DatabaseException &e) {
        co_return e.message();
    }
    co_return QString();
}
