/*
 * Builds and runs the SELECT statements behind a table view: lists of tables and columns, a
 * filtered row count and a page of rows. A table name is checked against the schema before a query
 * reads that table's rows. `count` and `rows` both take their condition from `whereClause`, so a
 * total and its pages agree on the filter. The clause and the `SqlParams` list are built together,
 * and the two must reach `select` as a pair, since placeholders are numbered by position in that
 * list.
 */
#include "database/database_browser.h"

#include "database/database_exception.h"

namespace {

// The placeholder of the value bound last.
QString lastParameter(const SqlParams &params)
{
    // SQLite numbers parameters from 1, so the list's size is the number of its last value. Call
    // it right after the `push_back` it belongs to.
    return QLatin1Char('?') + QString::number(params.size());
}

} // namespace

DatabaseBrowser::DatabaseBrowser(const QString &path)
    : m_connection(path, {}, SqliteConnection::Access::readOnly)
{}

QString DatabaseBrowser::quoted(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QStringList DatabaseBrowser::tables()
{
    QStringList names;
    // A bare `_` in LIKE matches any one character; unescaped, the pattern would also hide a table
    // named `sqlitex1`.
    const auto rows = m_connection.select(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                       "'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    for (const SqlRow &row : rows)
        names << row.readText(QStringLiteral("name")).value_or(QString());
    return names;
}

void DatabaseBrowser::checkTable(const QString &table)
{
    // The schema is read again on each call, and the comparison is case-sensitive, although
    // SQLite's own table names are not.
    if (!tables().contains(table))
        throw DatabaseException(QStringLiteral("No table %1").arg(table));
}

QStringList DatabaseBrowser::columns(const QString &table)
{
    checkTable(table);
    QStringList names;
    const auto rows = m_connection.select(
        QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"), {table});
    for (const SqlRow &row : rows)
        names << row.readText(QStringLiteral("name")).value_or(QString());
    return names;
}

QString DatabaseBrowser::whereClause(const QString &table, const Filter &filter, SqlParams &params)
{
    // Leaves `params` untouched, so the caller's next value becomes `?1`.
    if (filter.text.isEmpty())
        return {};
    const QStringList all = columns(table);
    QStringList searched;
    if (filter.column) {
        if (!all.contains(*filter.column))
            throw DatabaseException(
                QStringLiteral("No column %1 in table %2").arg(*filter.column, table));
        searched << *filter.column;
    } else {
        searched = all;
    }
    QString pattern = filter.text;
    // Backslashes go first, or those added for `%` and `_` would be doubled in turn. `50%_a` is
    // bound as `%50\%\_a%`.
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    params.push_back(QLatin1Char('%') + pattern + QLatin1Char('%'));
    const QString parameter = lastParameter(params);
    QStringList tests;
    // One numbered parameter serves all the tests. A NULL cell gives NULL, which does not make the
    // row match.
    for (const QString &column : std::as_const(searched))
        tests << QStringLiteral("CAST(") + quoted(column) + QStringLiteral(" AS TEXT) LIKE ") +
                     parameter + QStringLiteral(" ESCAPE '\\'");
    return QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" OR "));
}

qint64 DatabaseBrowser::count(const QString &table, const Filter &filter)
{
    checkTable(table);
    SqlParams params;
    const QString where = whereClause(table, filter, params);
    const auto rows = m_connection.select(
        QStringLiteral("SELECT COUNT(*) AS n FROM ") + quoted(table) + where, params);
    return rows.empty() ? 0 : rows.front().readInt(QStringLiteral("n")).value_or(0);
}

std::vector<SqlRow> DatabaseBrowser::rows(const QString &table, const Filter &filter,
                                          const Sort &sort, qint64 offset, qint64 limit)
{
    checkTable(table);
    SqlParams params;
    const QString where = whereClause(table, filter, params);
    QString order;
    if (sort.column) {
        if (!columns(table).contains(*sort.column))
            throw DatabaseException(
                QStringLiteral("No column %1 in table %2").arg(*sort.column, table));
        // A column name cannot be bound: ORDER BY on a bound value would sort by a constant.
        order = QStringLiteral(" ORDER BY ") + quoted(*sort.column) +
                (sort.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    // Limit and offset follow the filter's value: `?2` and `?3` with a filter text, `?1` and `?2`
    // without.
    params.push_back(limit);
    const QString limitParameter = lastParameter(params);
    params.push_back(offset);
    const QString offsetParameter = lastParameter(params);
    return m_connection.select(QStringLiteral("SELECT * FROM ") + quoted(table) + where + order +
                                   QStringLiteral(" LIMIT ") + limitParameter +
                                   QStringLiteral(" OFFSET ") + offsetParameter,
                               params);
}
