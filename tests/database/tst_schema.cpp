/*
 * Checks what opening a database file does to its tables, indexes and version number, how an SQL
 * script is cut and run, and how times, booleans and partly filled rows pass between code and
 * columns. The tests of existing files go in three steps: a raw connection prepares the file and
 * is closed, openThroughWorker opens it through Database so that the schema steps run, and a new
 * raw connection inspects the outcome. Every file lies in one temporary directory under a fresh
 * number, so no test or data row sees what another left behind. Cutting scripts, reading stored
 * times and checking companions need no file.
 */
#include "database/database.h"
#include "database/database_exception.h"
#include "database/events_companion.h"
#include "database/exec_sql.h"
#include "database/log_companion.h"
#include "database/migration.h"
#include "database/schema_entity.h"
#include "database/sqlite_connection.h"
#include "support/raw_sqlite.h"

#include "support/test_await.h"
#include "test_registry.h"
#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

// The schema, its version checks and the migration script runner, on hand-made files.
class TestSchema : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Grows across the whole run and is not reset between tests, which is what keeps the file
    // names apart: the first call to newPath gives db1.sqlite, the second db2.sqlite.
    int m_files = 0;

    QString newPath() { return m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_files)); }

    // Opens the file through the worker and runs one statement, which runs the schema steps.
    static void openThroughWorker(const QString &path)
    {
        // The handle goes out of scope on return, so callers look at the file afterwards through a
        // connection of their own.
        auto db = Database::openWorker(path);
        await(db->customSelect(QStringLiteral("SELECT 1")));
    }

    static QStringList names(RawSqlite &raw, const char *kind)
    {
        // Ordering by rowid lists the entries as they were created, which lets a test check the
        // order of creation. Names starting with sqlite_ are SQLite's own, such as sqlite_sequence
        // for AUTOINCREMENT and the automatic indexes behind PRIMARY KEY and UNIQUE, and would
        // upset the counts.
        return raw.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type='%1' AND "
                                         "name NOT LIKE 'sqlite_%' ORDER BY rowid")
                              .arg(QLatin1String(kind)));
    }

    // A file written by an older or newer client: every table, one row in each.
    void makeFullFile(const QString &path, int version)
    {
        RawSqlite raw(path);
        // The entities include the indexes as well as the tables, and they run in the order given,
        // so a table has to come before the indexes on it.
        for (const SchemaEntity &e : Schema::allSchemaEntities())
            raw.exec(e.createStatement());
        // Exactly one row for each table, so that a count of 1 later means kept and 0 means
        // dropped. The columns left out either allow null or fill themselves.
        raw.exec(QStringLiteral("INSERT INTO log (ts, type) VALUES (1, 'state');"
                                "INSERT INTO db_items VALUES ('persona', '7', 1, '{}');"
                                "INSERT INTO key_value VALUES ('k', '1');"
                                "INSERT INTO events (id, update_time, start_time, end_time) "
                                "VALUES ('e', 1, 1, 2);"
                                "INSERT INTO laston VALUES ('7', 1);"));
        raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    }

    static int rows(RawSqlite &raw, const QString &table)
    {
        // A table name cannot be bound as a parameter, so it becomes part of the statement; pass
        // only fixed names.
        return raw.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void aNewFileGetsEveryTableAndIndexInOrder()
    {
        const QString path = newPath();
        openThroughWorker(path);
        RawSqlite raw(path);
        // 48 is the current schema version. Raising it means changing the expectations here and
        // the rows of otherVersions_data together.
        QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")), QStringLiteral("48"));
        QCOMPARE(names(raw, "table"),
                 (QStringList{"log", "db_items", "key_value", "events", "laston"}));
        QCOMPARE(names(raw, "index"),
                 (QStringList{"log_ts", "log_type", "log_value", "event_start_time",
                              "event_end_time", "event_notify"}));
        // The column texts exactly as declared.
        QCOMPARE(raw.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='log'")),
                 QStringLiteral("CREATE TABLE \"log\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT "
                                "NOT NULL, \"ts\" INTEGER NOT NULL, \"type\" TEXT NOT NULL, "
                                "\"source\" INTEGER NOT NULL DEFAULT 0, \"value\" INTEGER, "
                                "\"data\" TEXT, \"error\" TEXT)"));
        // SQLite keeps the wording of the CREATE statement, so even an equivalent change of
        // quoting or spacing fails these checks. The key of this table is the pair of type and id,
        // so the same id may occur under two types.
        QCOMPARE(raw.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='db_items'")),
                 QStringLiteral("CREATE TABLE \"db_items\" (\"type\" TEXT NOT NULL, \"id\" TEXT "
                                "NOT NULL, \"update_time\" INTEGER NOT NULL, \"data\" TEXT, "
                                "PRIMARY KEY(type, id))"));
        QCOMPARE(raw.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='key_value'")),
                 QStringLiteral("CREATE TABLE \"key_value\" (\"k\" TEXT PRIMARY KEY UNIQUE NOT "
                                "NULL, \"v\" TEXT)"));
        QCOMPARE(raw.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='events'")),
                 QStringLiteral("CREATE TABLE \"events\" (\"id\" TEXT PRIMARY KEY NOT NULL UNIQUE, "
                                "\"type\" TEXT, \"notify\" INTEGER, \"audio_notified\" INTEGER, "
                                "\"shown\" INTEGER, \"update_time\" INTEGER NOT NULL, "
                                "\"start_time\" INTEGER NOT NULL, \"end_time\" INTEGER NOT NULL, "
                                "\"summary\" TEXT, \"description\" TEXT, \"location\" TEXT, "
                                "\"actors\" TEXT, \"other\" TEXT)"));
        QCOMPARE(raw.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='laston'")),
                 QStringLiteral("CREATE TABLE \"laston\" (\"id\" TEXT PRIMARY KEY NOT NULL UNIQUE, "
                                "\"ts\" INTEGER)"));
        // Unlike the table statements, this one is kept without quotes around its names.
        QCOMPARE(
            raw.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='event_notify'")),
            QStringLiteral("CREATE INDEX event_notify ON events (notify DESC)"));
    }

    void versionZeroKeepsTheTablesItHas()
    {
        const QString path = newPath();
        {
            RawSqlite raw(path);
            // Creates two of the five tables and no index, and leaves user_version alone. SQLite
            // gives 0 for a file where it was never set, so this file looks new by its version
            // although it holds data.
            raw.exec(Schema::log().createStatement());
            raw.exec(Schema::keyValue().createStatement());
            raw.exec(QStringLiteral("INSERT INTO log (ts, type) VALUES (5, 'state');"
                                    "INSERT INTO key_value VALUES ('a', '\"x\"');"));
        }
        openThroughWorker(path);
        RawSqlite raw(path);
        QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")), QStringLiteral("48"));
        QCOMPARE(rows(raw, "log"), 1);
        QCOMPARE(rows(raw, "key_value"), 1);
        // The three missing tables and all six indexes were added around the two tables already
        // there, whose rows survived.
        QCOMPARE(names(raw, "table").size(), 5);
        QCOMPARE(names(raw, "index").size(), 6);
    }

    void otherVersions_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("rowsLeft");
        // With an older version the tables are dropped and created again: version 47 ends with all
        // five tables, but the four counted in otherVersions are empty.
        QTest::newRow("older: everything dropped, log included") << 47 << 0;
        QTest::newRow("current: nothing touched") << 48 << 1;
        // A newer file keeps its rows, yet its version is set back from 50 to 48.
        QTest::newRow("newer: rows kept") << 50 << 1;
    }

    void otherVersions()
    {
        QFETCH(int, version);
        QFETCH(int, rowsLeft);
        const QString path = newPath();
        makeFullFile(path, version);
        if (version == 50) {
            // A missing table and index are created on the way.
            RawSqlite raw(path);
            // Dropping laston also loses its row, which is why the row counts at the end of this
            // test leave that table out.
            raw.exec(QStringLiteral("DROP TABLE laston; DROP INDEX log_value;"));
        }
        openThroughWorker(path);
        RawSqlite raw(path);
        QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")), QStringLiteral("48"));
        // The counts must be full for every version, including the newer file that had just lost
        // one table and one index.
        QCOMPARE(names(raw, "table").size(), 5);
        QCOMPARE(names(raw, "index").size(), 6);
        for (const char *table : {"log", "db_items", "key_value", "events"})
            QCOMPARE(rows(raw, QLatin1String(table)), rowsLeft);
    }

    void scriptCutting_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        // A semicolon inside quotes does not cut, and neither the quotes nor the semicolon in the
        // comment have any effect. The pieces come out without their closing semicolon and without
        // the comment.
        QTest::newRow("quoted semicolon, trailing comment")
            << QStringLiteral("UPDATE t SET v = 'a;b' WHERE k = 'x'; -- keeps 'it' ; going\n"
                              "DELETE FROM t WHERE k = 'y';")
            << QStringList{QStringLiteral("UPDATE t SET v = 'a;b' WHERE k = 'x'"),
                           QStringLiteral("DELETE FROM t WHERE k = 'y'")};
        // Line ends inside a statement are kept as they are. The doubled semicolon and the blank
        // stretch before the last one would give empty pieces, and these are left out.
        QTest::newRow("line ends do not cut, empty pieces skipped")
            << QStringLiteral("CREATE TABLE a\n(x TEXT);;\n  ;SELECT 1")
            << QStringList{QStringLiteral("CREATE TABLE a\n(x TEXT)"), QStringLiteral("SELECT 1")};
        // The only semicolon stands inside a comment, so there is nothing to cut and the list is
        // empty.
        QTest::newRow("only comments") << QStringLiteral("-- nothing\n--;") << QStringList{};
        // Dashes inside quotes start no comment, and the doubled quote in 'it''s' does not end the
        // text. The last statement needs no closing semicolon.
        QTest::newRow("dashes inside a quoted text")
            << QStringLiteral("UPDATE t SET v = 'x--y;z' WHERE k = 'it''s'; -- done\nSELECT '--'")
            << QStringList{QStringLiteral("UPDATE t SET v = 'x--y;z' WHERE k = 'it''s'"),
                           QStringLiteral("SELECT '--'")};
        // If the apostrophe in "don't" opened a quoted text, the rest of the script would be
        // swallowed and SELECT 2 would be lost.
        QTest::newRow("a quote inside a comment")
            << QStringLiteral("SELECT 1; -- don't cut here\nSELECT 2")
            << QStringList{QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")};
    }

    void scriptCutting()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(ExecSql::cutStatements(script), statements);
    }

    void aScriptRunsOnPastFailures()
    {
        // Opened directly and not through Database, so no schema steps run and the script's own
        // table is the one it works on.
        SqliteConnection connection(newPath());
        const auto results = ExecSql::execSql(
            connection, QStringLiteral("CREATE TABLE t (k TEXT, v TEXT);\n"
                                       "INSERT INTO t VALUES ('x', '1'), ('y', '2');\n"
                                       "UPDATE t SET v = 'a;b' WHERE k = 'x'; -- the 'first' one\n"
                                       "INSERT INTO missing VALUES (1);\n"
                                       "delete FROM t WHERE k = 'y';"));
        // One result for each statement, in script order: 0 creates, 1 inserts, 2 updates, 3 fails
        // and 4 deletes. The failure takes up a place too, so the indexes match the script.
        QCOMPARE(results.size(), std::size_t(5));
        QVERIFY(results[2].ok);
        QCOMPARE(results[2].changes, 1);
        QVERIFY(!results[3].ok);
        QVERIFY(results[3].error.contains(QStringLiteral("missing")));
        QVERIFY(results[4].ok);
        // The delete ran although the statement before it failed, and its lower-case keyword does
        // not keep the changed row from being counted.
        QCOMPARE(results[4].changes, 1);
        const auto rows = connection.select(QStringLiteral("SELECT k, v FROM t"));
        // Row y was deleted, so what remains is x, holding the semicolon that the cutting had to
        // leave alone.
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].readText("v"), std::optional<QString>(QStringLiteral("a;b")));
    }

    void datesAndBooleansInColumns()
    {
        auto db = Database::openWorker(newPath());
        // The 750 milliseconds are there to be lost: the column holds whole seconds, so
        // 10:15:30.750 reads back as 10:15:30.
        const QDateTime written(QDate(2024, 3, 5), QTime(10, 15, 30, 750), Qt::LocalTime);
        EventsCompanion row;
        row.id = QStringLiteral("e1");
        // A nullable field has three states: absent, present but null, and present with a value.
        // Spelling out the optional sets a present value.
        row.notify = std::optional<bool>(true);
        row.updateTime = written;
        row.startTime = written;
        row.endTime = written.addSecs(3600);
        await(db->insert(row));
        const auto read = await(db->customSelectSingleOrNull(
            QStringLiteral("SELECT notify, start_time FROM events WHERE id = ?1"),
            {QStringLiteral("e1")}));
        QVERIFY(read);
        QCOMPARE(read->readBool("notify"), std::optional<bool>(true));
        QCOMPARE(read->readDateTime("start_time"),
                 std::optional<QDateTime>(
                     QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30), Qt::LocalTime)));
    }

    // A damaged or edited file may hold any integer in a date-time column; the times the
    // client holds (the years 1 to 9999) read back to the second, anything beyond is refused
    // (multiplied into milliseconds it would overflow, or name no calendar day).
    void storedTimesInAndOutOfRange_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<bool>("readable");
        QTest::newRow("the epoch") << qint64(0) << true;
        // Together with the row for "before year 1", one second less, this marks the exact lower
        // edge; the rows for 9999 and 10000 do the same for the upper one.
        QTest::newRow("first second of year 1") << qint64(-62135596800) << true;
        QTest::newRow("last second of 9999") << qint64(253402300799) << true;
        QTest::newRow("year 10000") << qint64(253402300800) << false;
        QTest::newRow("before year 1") << qint64(-62135596801) << false;
        // The maximum divided by 1000 is 9223372036854775. One more, times 1000, gives
        // 9223372036854776000, which is above the 64-bit maximum of 9223372036854775807.
        QTest::newRow("milliseconds overflow by one")
            << std::numeric_limits<qint64>::max() / 1000 + 1 << false;
        QTest::newRow("largest integer") << std::numeric_limits<qint64>::max() << false;
        QTest::newRow("smallest integer") << std::numeric_limits<qint64>::min() << false;
    }
    void storedTimesInAndOutOfRange()
    {
        QFETCH(qint64, seconds);
        QFETCH(bool, readable);
        // The row is put together by hand from a shared list of column names and a matching list
        // of values, so any integer can be tried without a database.
        const SqlRow row(std::make_shared<const QStringList>(QStringList{"start_time"}),
                         {SqlValues::integer(seconds)});
        if (!readable) {
            QVERIFY_THROWS_EXCEPTION(DatabaseException, row.readDateTime("start_time"));
            // The checks below are for readable times only; a refused one has no value to look at.
            return;
        }
        const auto read = row.readDateTime("start_time");
        QVERIFY(read && read->isValid());
        QCOMPARE(read->timeSpec(), Qt::LocalTime);
        // Turning the time back into seconds must give the very number stored, although it was
        // read as a local time.
        QCOMPARE(SqlValues::seconds(*read), seconds);
    }

    void companions()
    {
        LogCompanion row;
        row.type = QStringLiteral("state");
        // Sets the field to null, which is not the same as leaving it alone: it prints as null
        // rather than absent, and it still becomes a column.
        row.value = std::optional<qint64>();
        QCOMPARE(row.toString(), QStringLiteral("LogCompanion(id: absent, ts: absent, type: state, "
                                                "source: absent, value: null, data: absent, "
                                                "error: absent)"));
        // With true, the check is that of an insert, where required columns must be present; with
        // false, the same row passes. The columns id and source are also NOT NULL but are not
        // reported, since SQLite numbers the one and the other has a default.
        QCOMPARE(row.validateIntegrity(true), QStringList{"ts is required, but not present"});
        QVERIFY(row.validateIntegrity(false).isEmpty());
        const auto columns = row.toColumns();
        // Only fields that were set become columns, so absent ones are left to the table's
        // defaults. Here these are type and value, the latter carrying a null.
        QCOMPARE(columns.size(), std::size_t(2));
        QCOMPARE(columns[0].first, QStringLiteral("type"));
        QCOMPARE(columns[1].first, QStringLiteral("value"));
        QVERIFY(SqlValues::isNull(columns[1].second));

        EventsCompanion event;
        // The messages use the field names, such as updateTime, not the column names, such as
        // update_time. Every missing field is listed, not just the first.
        QCOMPARE(event.validateIntegrity(true),
                 (QStringList{"id is required, but not present",
                              "updateTime is required, but not present",
                              "startTime is required, but not present",
                              "endTime is required, but not present"}));
        QVERIFY(event.toString().endsWith(QStringLiteral("other: absent, rowid: absent)")));
        // SQLite uses the name excluded in an upsert for the row that could not be inserted.
        QCOMPARE(Schema::events().createAlias("excluded").aliasedName(),
                 QStringLiteral("excluded"));
    }

    void anInvalidRowIsRefusedBeforeSQL()
    {
        auto db = Database::openWorker(newPath());
        LogCompanion row;
        row.type = QStringLiteral("state");
        // The coroutine reaches db and row through the lambda's references, so the lambda is kept
        // in a variable that outlives the awaited task.
        auto attempt = [&]() -> QCoro::Task<QString> {
            try {
                co_await db->insert(row);
            } catch (const DatabaseException &e) {
                co_return e.message();
            }
            // Reached only when the insert went through; the empty message then fails the check
            // below.
            co_return QString();
        };
        // The wording is that of validateIntegrity, not SQLite's own NOT NULL message, which shows
        // that the row was stopped before any statement ran.
        QVERIFY(await(attempt()).contains(QStringLiteral("ts is required")));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
