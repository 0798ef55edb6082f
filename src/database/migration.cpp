/*
 * Brings a database file to the current schema version before it is used. `run` compares the
 * stored version with the schema's, creates or upgrades the tables inside one transaction when
 * they differ, and then calls `beforeOpen` in either case. An upgrade from an older version
 * carries no rows over: it drops the tables and creates them anew. A failure that reaches `run`
 * from inside the transaction is rolled back and thrown on.
 */
#include "database/migration.h"

#include "database/error_report.h"
#include "database/exec_sql.h"
#include "database/schema.h"
#include "database/sqlite_connection.h"
#include "framework/log.h"
#include "utils/extensions/string_colors.h"

#include <QFile>

namespace {

void note(const QString &text)
{
    Log::note(StringColors::greenBold(text));
}

void createAll(SqliteConnection &connection)
{
    for (const SchemaEntity &entity : Schema::allSchemaEntities())
        connection.exec(entity.createStatement());
}

void dropTable(SqliteConnection &connection, const TableInfo &table)
{
    // Table names cannot be bound as SQL parameters, so the name goes into the text; IF EXISTS
    // covers a table the older file never had.
    connection.exec(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(table.actualTableName()));
}

} // namespace

void Migration::run(SqliteConnection &connection)
{
    const int stored = connection.userVersion();
    // SQLite gives a new file the user version 0, so 0 is taken as a file without tables yet.
    const bool created = stored == 0;
    if (stored != Schema::schemaVersion) {
        // One transaction, so that a failure halfway leaves the file as it was.
        connection.exec(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            if (created)
                onCreate(connection);
            else
                onUpgrade(connection, stored, Schema::schemaVersion);
            // The version is part of the transaction too, so the new number and the new tables
            // take effect together or not at all.
            connection.setUserVersion(Schema::schemaVersion);
            connection.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            try {
                connection.exec(QStringLiteral("ROLLBACK"));
            } catch (...) {
                // The failure above is the one to report.
            }
            throw;
        }
    }
    beforeOpen(connection, created);
}

void Migration::onCreate(SqliteConnection &connection)
{
    createAll(connection);
}

void Migration::onUpgrade(SqliteConnection &connection, int from, int to)
{
    connection.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    note(QStringLiteral("DATABASE Upgrade: %1 -> %2").arg(from).arg(to));

    // A file at version 3 with the schema at 5, for example, comes here and loses its rows, those
    // of the log included.
    if (from <= Schema::schemaVersion) {
        note(QStringLiteral("\t-Redoing log table"));
        dropTable(connection, Schema::log());
        note(QStringLiteral("\t-Default, clearing and recreating everything (except log)!"));
        for (const TableInfo *table : Schema::allTables()) {
            // The log is already dropped above; the test compares addresses, so it counts on
            // `Schema::log()` and `allTables()` giving the same object.
            if (table != &Schema::log())
                dropTable(connection, *table);
        }
    } else {
        for (int n = from + 1; n <= to; ++n) {
            QFile file(QStringLiteral(":/assets/db/%1.sql").arg(n));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString script = QString::fromUtf8(file.readAll());
            note(QStringLiteral("\t- Migrating DB from %1 to %2 using %2.sql").arg(n - 1).arg(n));
            try {
                const auto results = ExecSql::execSql(connection, script);
                note(QStringLiteral("\t    Executed %1 statements").arg(results.size()));
            } catch (const std::exception &e) {
                ErrorReport::print(QStringLiteral("dbMigration"), e);
            }
        }
    }

    // For an older file the listed tables are gone by now, so this builds the current layout from
    // nothing.
    createAll(connection);

    note(QStringLiteral("After Update:"));
    for (const TableInfo *table : Schema::allTables()) {
        const auto rows = connection.select(
            QStringLiteral("SELECT COUNT(*) as count FROM %1").arg(table->actualTableName()));
        const QString count = rows.empty()
                                  ? QStringLiteral("null")
                                  : QString::number(rows.front().readInt("count").value_or(0));
        note(QStringLiteral("  %1: %2").arg(table->actualTableName(), count));
    }
}

void Migration::beforeOpen(SqliteConnection &connection, bool wasCreated)
{
    if (wasCreated)
        note(QStringLiteral("DATABASE was created"));
    // SQLite keeps this switch per connection, not in the file, so it is set at each open; it
    // comes after the COMMIT because it has no effect inside a transaction.
    connection.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
}
