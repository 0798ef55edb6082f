#pragma once

#include "database/sql_value.h"
#include "database/sqlite_connection.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A read-only look into a database file for the developer's table browser, on a connection of
// its own that can change nothing (`SqliteConnection::Access::readOnly`), beside the client's
// own connection. Tables and columns come from the file's schema; a name given from outside is
// used only when the schema has it, and enters a statement only through `quoted`, joined on as
// it is: never through a format whose markers ("%1") the name itself may hold. Every value is
// bound. Rows are read a
// page at a time, so a table of any length is never read whole. Failures are
// `DatabaseException`s.
class DatabaseBrowser
{
public:
    // Which rows: those whose `column` (any column when none) holds `text` (case-insensitive,
    // `%` and `_` meaning themselves). An empty text lets every row through.
    struct Filter
    {
        std::optional<QString> column;
        QString text;

        friend bool operator==(const Filter &, const Filter &) = default;
    };
    // In which order: by `column`, else in the table's stored order.
    struct Sort
    {
        std::optional<QString> column;
        bool descending = false;

        friend bool operator==(const Sort &, const Sort &) = default;
    };

    explicit DatabaseBrowser(const QString &path);

    QString path() const { return m_connection.path(); }
    // The tables by name (SQLite's own left out).
    QStringList tables();
    // The columns of `table` in their order; throws for a table the schema does not have.
    QStringList columns(const QString &table);
    // How many rows the filter lets through.
    qint64 count(const QString &table, const Filter &filter = {});
    // Up to `limit` rows from `offset` on, in the given order.
    std::vector<SqlRow> rows(const QString &table, const Filter &filter, const Sort &sort,
                             qint64 offset, qint64 limit);

    // `name` as an SQL identifier: in double quotes, inner quotes doubled.
    static QString quoted(const QString &name);

private:
    // The WHERE clause of a filter over `columns`, its values appended to `params`.
    QString whereClause(const QString &table, const Filter &filter, SqlParams &params);
    void checkTable(const QString &table);

    SqliteConnection m_connection;
};
