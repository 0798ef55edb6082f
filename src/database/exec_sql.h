#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class SqliteConnection;

// Running a migration script: comments removed, cut into statements at semicolons outside
// single-quoted text, each statement run on its own; a failing statement does not stop the
// script.
namespace ExecSql {

struct StatementResult
{
    QString statement;
    bool ok = false;
    int changes = 0; // rows changed, for UPDATE and DELETE statements
    QString error;
};

// The statements of `script`, trimmed, empty ones left out.
QStringList cutStatements(const QString &script);

// Runs every statement; answers one entry per statement run, failed ones included.
std::vector<StatementResult> execSql(SqliteConnection &connection, const QString &script);

} // namespace ExecSql
