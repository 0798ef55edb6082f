/*
 * Exercises the diagnostic log of a database from both ends. Rows written through the handle are
 * checked in the table by a second, raw connection, and rows planted by the raw connection are
 * read back through the handle. Every test run, each data row included, gets a temporary database
 * of its own from init(), so ids start at 1 and can be written out as expected values. A test that
 * plants rows or a trigger first sends a statement through the handle, because the log table must
 * exist before the raw connection touches it.
 */
#include "database/database.h"
#include "database/database_exception.h"
#include "database/get_log_counts_list_result.h"
#include "database/log_row.h"
#include "support/raw_sqlite.h"
#include "support/temp_database.h"

#include "support/test_await.h"
#include "test_registry.h"
#include <QCoroTask>
#include <QTest>

// QTest keeps column values by their metatype, so LogQuery and DataValue must be declared before
// addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(LogQuery)
Q_DECLARE_METATYPE(DataValue)

// The diagnostic log: writing rows, reading them back, counting and cleaning.
class TestDatabaseLog : public QObject
{
    Q_OBJECT
private:
    // Takes the filters in one call so that a data row can build its query in one expression. For
    // typeList, {} means no list at all, while QStringList{} is a list that is present but empty.
    // The byId flag is not covered; tests that need it set it on the result.
    static LogQuery query(std::optional<qint64> after, std::optional<qint64> before,
                          std::optional<int> limit, QString type,
                          std::optional<QStringList> typeList)
    {
        LogQuery q;
        q.after = after;
        q.before = before;
        q.limit = limit;
        q.type = std::move(type);
        q.typeList = std::move(typeList);
        return q;
    }
    static LogQuery ofType(const QString &type) { return query({}, {}, {}, type, {}); }

    // Owned by the fixture and replaced for each run. db() dereferences it unchecked, so it may be
    // called only between init() and cleanup().
    std::unique_ptr<TempDatabase> m_temp;
    Database &db() { return m_temp->db(); }

    // Waits for the reply, so the row is settled before the next step of the test. The answer is
    // the new row's id, or nothing when the entry was not written.
    std::optional<qint64> insert(const QString &type, LogEntryOptions options = {})
    {
        return await(db().insertLogEntry(type, std::move(options)));
    }

    // The list is flat and alternates column name and stored text, so the loop steps by two and
    // compares names only. With {"ts", "soon", "value", "lots"} it looks at positions 0 and 2; a
    // stored text that happens to equal a column name does not count.
    static bool damaged(const QStringList &unreadable, const char *column)
    {
        for (qsizetype i = 0; i < unreadable.size(); i += 2) {
            if (unreadable[i] == QLatin1String(column))
                return true;
        }
        return false;
    }

    // Without an argument the query has no filters, and the rows come newest time first. Tests
    // that index into the result rely on that order.
    std::vector<LogRow> entries(LogQuery query = {})
    {
        return await(db().getLogEntries(std::move(query)));
    }

    // Reads the stored form through a connection of its own, past any conversion the handle does
    // on reading. The column name goes into the SQL as it is, so it must be a plain identifier.
    // The tests expect an SQL NULL as the text "NULL".
    QString column(const QString &column, qint64 id)
    {
        RawSqlite raw(m_temp->path());
        return raw.value(QStringLiteral("SELECT %1 FROM log WHERE id = %2").arg(column).arg(id));
    }

private Q_SLOTS:
    void init()
    {
        m_temp = std::make_unique<TempDatabase>();
        // Rows written through the handle carry this source: the first test expects it as 3 in the
        // table and as "main" in the JSON.
        db().setSource(LogRowSource::main);
    }

    // Dropped here and not left to the next init(), which would build the new database before
    // destroying the old one.
    void cleanup() { m_temp.reset(); }

    void aRowStoresItsSourceAndAnswersItsId()
    {
        // The half second shows that the table keeps whole seconds: 07:08:09.500 goes in and the
        // JSON below reads 07:08:09.000. The time is local because the JSON is expected to show
        // the same clock time, without a zone.
        const QDateTime ts(QDate(2024, 5, 6), QTime(7, 8, 9, 500), Qt::LocalTime);
        LogEntryOptions options;
        // The text "null" must stay a quoted string in the stored JSON and not turn into a JSON
        // null.
        options.data = DataValue::Map{{"last", "null"}, {"state", "resumed"}};
        options.ts = ts;
        options.value = 42;
        const auto id = insert(QStringLiteral("state"), options);
        QCOMPARE(id, std::optional<qint64>(1));
        QCOMPARE(column(QStringLiteral("source"), 1), QStringLiteral("3"));
        QCOMPARE(column(QStringLiteral("ts"), 1), QString::number(ts.toSecsSinceEpoch()));
        QCOMPARE(column(QStringLiteral("data"), 1),
                 QStringLiteral(R"({"last":"null","state":"resumed"})"));
        QCOMPARE(column(QStringLiteral("error"), 1), QStringLiteral("NULL"));

        const auto rows = entries();
        QCOMPARE(rows.size(), std::size_t(1));
        const Json json = rows[0].toJson();
        QCOMPARE(QString::fromStdString(json.dump()),
                 QStringLiteral(R"({"id":1,"type":"state","ts":"2024-05-06T07:08:09.000",)"
                                R"("data":{"last":"null","state":"resumed"},"source":"main",)"
                                R"("value":42,"error":null})"));
    }

    // A map error takes the stack as one more key. Other errors are wrapped as text under "err",
    // so the number 12 is stored as "12". A stack alone leaves the column NULL.
    void errorsAndStacks_data()
    {
        QTest::addColumn<DataValue>("error");
        QTest::addColumn<std::optional<QString>>("stack");
        QTest::addColumn<QString>("stored");
        QTest::newRow("text with stack") << DataValue("broken") << std::optional<QString>("#0 main")
                                         << QStringLiteral(R"({"err":"broken","stack":"#0 main"})");
        QTest::newRow("map with stack")
            << DataValue(DataValue::Map{{"code", 7}}) << std::optional<QString>("#1")
            << QStringLiteral(R"({"code":7,"stack":"#1"})");
        QTest::newRow("number without stack")
            << DataValue(12) << std::optional<QString>() << QStringLiteral(R"({"err":"12"})");
        QTest::newRow("stack without error is dropped")
            << DataValue() << std::optional<QString>("#2") << QStringLiteral("NULL");
    }

    void errorsAndStacks()
    {
        QFETCH(DataValue, error);
        QFETCH(std::optional<QString>, stack);
        QFETCH(QString, stored);
        LogEntryOptions options;
        options.error = error;
        options.stack = stack;
        const auto id = insert(QStringLiteral("clientDB"), options);
        // A failed QVERIFY returns from the test, so the id is dereferenced only when there is
        // one.
        QVERIFY(id);
        QCOMPARE(column(QStringLiteral("error"), *id), stored);
    }

    void datesAreTaggedUnlessPure()
    {
        // The 123 milliseconds must survive: a date inside the data keeps them, unlike the row's
        // own time, which is stored in seconds.
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::LocalTime);
        LogEntryOptions options;
        options.data = DataValue::Map{{"at", at}};
        const auto id = insert(QStringLiteral("tagged"), options);
        QVERIFY(id);
        QCOMPARE(column(QStringLiteral("data"), *id),
                 QStringLiteral(R"({"at":{"_c_":"DateTime","v":1700000000123}})"));

        // With pure set, a date in the data is not tagged but makes the whole entry fail: no id
        // comes back.
        options.pure = true;
        QCOMPARE(insert(QStringLiteral("plain"), options), std::nullopt);
        // The same options with a plain number are written, which shows that the date caused the
        // refusal and not the flag itself.
        options.data = DataValue::Map{{"n", 1.5}};
        const auto plain = insert(QStringLiteral("plain"), options);
        QVERIFY(plain);
        QCOMPARE(column(QStringLiteral("data"), *plain), QStringLiteral(R"({"n":1.5})"));
    }

    void readingFilters_data()
    {
        QTest::addColumn<LogQuery>("query");
        QTest::addColumn<QList<qint64>>("ids");
        // Rows 1..24: types cycle through state, clientDB, t_Notification, mark.
        QTest::newRow("one type, limit")
            << query({}, {}, 200, "t_Notification", {}) << QList<qint64>{23, 19, 15, 11, 7, 3};
        // The ids follow from the cycle of four: "state" is written at i = 0, 4, ... 20, which
        // gives ids 1, 5, ... 21.
        QTest::newRow("one-type list has no marks")
            << query({}, {}, {}, {}, QStringList{"state"}) << QList<qint64>{21, 17, 13, 9, 5, 1};
        // "after" excludes its own id, so 13 to 24 remain. Without t_Notification (15, 19, 23)
        // nine are left, among them the marks 16, 20 and 24, which the list does not name.
        QTest::newRow("two types bring marks")
            << query(12, {}, {}, {}, QStringList{"state", "clientDB"})
            << QList<qint64>{24, 22, 21, 20, 18, 17, 16, 14, 13};
        // Both bounds are exclusive: after 10 and before 20 leaves 11 to 19.
        QTest::newRow("empty list reads every type")
            << query(10, 20, {}, {}, QStringList{})
            << QList<qint64>{19, 18, 17, 16, 15, 14, 13, 12, 11};
        QTest::newRow("limit") << query({}, {}, 3, {}, {}) << QList<qint64>{24, 23, 22};
    }

    void readingFilters()
    {
        QFETCH(LogQuery, query);
        QFETCH(QList<qint64>, ids);
        const QStringList types{"state", "clientDB", "t_Notification", "mark"};
        const QDateTime start = QDateTime::currentDateTime().addSecs(-1000);
        // The loop counts from 0 and ids from 1, so the row of step i has id i + 1.
        for (int i = 0; i < 24; ++i) {
            LogEntryOptions options;
            options.ts = start.addSecs(i); // newest last, so newest first is highest id first
            insert(types[i % 4], options);
        }
        QList<qint64> seen;
        for (const LogRow &row : entries(query))
            seen.append(row.id);
        // Comparing the lists checks the order as well as the selection.
        QCOMPARE(seen, ids);
    }

    // Rows written with times of their own: by default the newest time comes first; by id,
    // the row written last, and "before" pages in the order written.
    void timeOrderAndIdOrder()
    {
        const QDateTime start = QDateTime::currentDateTime().addSecs(-1000);
        // Ids 1 to 4 get the offsets 30, 10, 20 and 40. Newest time first is 40, 30, 20, 10, hence
        // the ids 4, 1, 3, 2 below.
        for (const int offset : {30, 10, 20, 40}) {
            LogEntryOptions options;
            options.ts = start.addSecs(offset);
            insert(QStringLiteral("x"), options);
        }
        auto ids = [this](LogQuery query) {
            QList<qint64> seen;
            for (const LogRow &row : entries(std::move(query)))
                seen.append(row.id);
            return seen;
        };
        QCOMPARE(ids(query({}, {}, {}, {}, {})), QList<qint64>({4, 1, 3, 2}));
        // Before id 4 with a limit of two gives 3 and 2, although row 1 has a later time than
        // either.
        LogQuery byId = query({}, 4, 2, {}, {});
        byId.byId = true;
        QCOMPARE(ids(byId), QList<qint64>({3, 2}));
    }

    void rowsWrittenByOthers()
    {
        {
            RawSqlite raw(m_temp->path());
            await(db().customSelect(QStringLiteral("SELECT 1"))); // schema in place
            raw.exec(QStringLiteral("INSERT INTO log (ts, type, source, data) VALUES "
                                    "(10, 'a', 9, NULL), (11, 'b', 2, '[1,2]')"));
        }
        const auto rows = entries();
        QCOMPARE(rows.size(), std::size_t(2));
        // The row with time 10 comes second. Its source number 9 matches no known source and reads
        // as unknown, and its NULL data reads as an empty object.
        QCOMPARE(rows[1].source, LogRowSource::unknown);
        QCOMPARE(rows[1].data, Json::object());
        QCOMPARE(rows[0].source, LogRowSource::isolate);
        // Data that is valid JSON but not an object is kept as it is; only map() answers an empty
        // object for it.
        QCOMPARE(rows[0].data, Json::parse("[1,2]"));
        QCOMPARE(rows[0].map(), Json::object());
    }

    // A row that holds what a log row cannot is read marked, with what it stored; the rows
    // around it read as ever. One damaged row once failed the whole read.
    void damagedRowsReadMarked_data()
    {
        // The row's ts, type, source, value, data and error.
        QTest::addColumn<QString>("values");
        // Pairs of column name and stored text, flattened. A blob is described by its size, so
        // X'00ff' becomes "<2 bytes>".
        QTest::addColumn<QStringList>("unreadable");
        QTest::newRow("data not JSON")
            << "20, 'hit', 3, 7, '{oops', NULL" << QStringList{"data", "{oops"};
        QTest::newRow("data a blob")
            << "20, 'hit', 3, 7, X'00ff', NULL" << QStringList{"data", "<2 bytes>"};
        QTest::newRow("time a word")
            << "'yesterday', 'hit', 3, 7, '{}', NULL" << QStringList{"ts", "yesterday"};
        QTest::newRow("time with a fraction")
            << "12.5, 'hit', 3, 7, '{}', NULL" << QStringList{"ts", "12.5"};
        QTest::newRow("value a word")
            << "20, 'hit', 3, 'many', '{}', NULL" << QStringList{"value", "many"};
        QTest::newRow("value with a fraction")
            << "20, 'hit', 3, 2.5, '{}', NULL" << QStringList{"value", "2.5"};
        QTest::newRow("source a word")
            << "20, 'hit', 'main', 7, '{}', NULL" << QStringList{"source", "main"};
        QTest::newRow("type a blob")
            << "20, X'01', 3, 7, '{}', NULL" << QStringList{"type", "<1 bytes>"};
        // The cast makes text of the bytes without checking them. FF cannot occur in UTF-8, so it
        // is shown as the replacement character between h and t.
        QTest::newRow("type not UTF-8") << "20, CAST(X'68FF74' AS TEXT), 3, 7, '{}', NULL"
                                        << QStringList{"type", QStringLiteral("h\uFFFDt")};
        QTest::newRow("error a blob")
            << "20, 'hit', 3, 7, '{}', X'0102'" << QStringList{"error", "<2 bytes>"};
        // The pairs are compared in order, so ts has to be reported before value.
        QTest::newRow("two columns")
            << "'soon', 'hit', 3, 'lots', '{}', NULL" << QStringList{"ts", "soon", "value", "lots"};
    }
    void damagedRowsReadMarked()
    {
        QFETCH(QString, values);
        QFETCH(QStringList, unreadable);
        await(db().customSelect(QStringLiteral("SELECT 1"))); // schema in place
        insert(QStringLiteral("before"));
        // The temporary connection is gone at the end of this statement, before the handle writes
        // the next row.
        RawSqlite(m_temp->path())
            .exec(
                QStringLiteral("INSERT INTO log (ts, type, source, value, data, error) VALUES (") +
                values + QStringLiteral(")"));
        insert(QStringLiteral("after"));

        LogQuery byId;
        // By id the positions are fixed as "after", the planted row, "before". The default order
        // would depend on the time, which is itself damaged in some cases.
        byId.byId = true;
        const auto rows = entries(byId);
        QCOMPARE(rows.size(), std::size_t(3));
        QCOMPARE(rows[0].type, QStringLiteral("after"));
        QCOMPARE(rows[2].type, QStringLiteral("before"));
        QVERIFY(rows[0].unreadable.isEmpty() && rows[2].unreadable.isEmpty());
        const LogRow &hit = rows[1];
        QCOMPARE(hit.id, 2);
        // Flattened into the same alternating form as the expected list.
        QStringList found;
        for (const auto &[column, stored] : hit.unreadable)
            found << column << stored;
        QCOMPARE(found, unreadable);
        // What could be read is there.
        if (!damaged(unreadable, "type"))
            QCOMPARE(hit.type, QStringLiteral("hit"));
        if (!damaged(unreadable, "value"))
            QCOMPARE(hit.value, std::optional<qint64>(7));
        if (!damaged(unreadable, "data"))
            QCOMPARE(hit.data, Json::object());
        // The dialog's JSON names what could not be read.
        const Json json = hit.toJson();
        // In the JSON, "unreadable" is an object keyed by column name. Only the first pair is
        // looked up here; the full list was compared above.
        QCOMPARE(QString::fromStdString(
                     json.at("unreadable").at(unreadable[0].toStdString()).get<std::string>()),
                 unreadable[1]);
    }

    // Data nested deeper than the reader goes is a damaged row like any other.
    void rowNestedTooDeepIsReadMarked()
    {
        await(db().customSelect(QStringLiteral("SELECT 1"))); // schema in place
        // The brackets are balanced, so the text is well-formed JSON of 200000 characters and only
        // its depth stops the reader.
        const int levels = 100000;
        const QString deep = QString(levels, QLatin1Char('[')) + QString(levels, QLatin1Char(']'));
        {
            RawSqlite raw(m_temp->path());
            raw.exec(QStringLiteral("INSERT INTO log (ts, type, data) VALUES (12, 'deep', '") +
                     deep + QStringLiteral("'), (13, 'fine', NULL)"));
        }
        const auto rows = entries();
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows[1].type, QStringLiteral("deep"));
        QCOMPARE(rows[1].unreadable.size(), 1);
        // The stored text is reported in full, not shortened, while the data falls back to an
        // empty object.
        QCOMPARE(rows[1].unreadable.front().second, deep);
        QCOMPARE(rows[1].data, Json::object());
        QVERIFY(rows[0].unreadable.isEmpty());
    }

    void countsPerType()
    {
        // Written in mixed order, so the expected result, b with 3, c with 2, a with 1, can come
        // only from sorting by count, highest first.
        for (const char *type : {"a", "b", "b", "c", "b", "c"})
            insert(QLatin1String(type));
        const auto counts = await(db().getLogCountsList());
        QCOMPARE(counts.size(), std::size_t(3));
        QCOMPARE(counts[0].type, QStringLiteral("b"));
        QCOMPARE(counts[0].count, 3);
        QCOMPARE(counts[1].type, QStringLiteral("c"));
        QCOMPARE(counts[2].count, 1);
    }

    // How long a row is kept depends on its type: "state" survives 48 hours but not 96, while
    // "backgroundLog" survives 23 but not 48.
    void cleanLogKeepsByType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("hoursOld");
        QTest::addColumn<bool>("kept");
        QTest::newRow("state, 4 days") << "state" << 96 << false;
        QTest::newRow("state, 2 days") << "state" << 48 << true;
        QTest::newRow("backgroundLog, 2 days") << "backgroundLog" << 48 << false;
        QTest::newRow("corvane_send, 25 hours") << "corvane_send" << 25 << false;
        QTest::newRow("background_skip, 25 hours") << "background_skip" << 25 << false;
        QTest::newRow("backgroundLog, 23 hours") << "backgroundLog" << 23 << true;
        QTest::newRow("clientDB, 71 hours") << "clientDB" << 71 << true;
    }

    void cleanLogKeepsByType()
    {
        QFETCH(QString, type);
        QFETCH(int, hoursOld);
        QFETCH(bool, kept);
        LogEntryOptions options;
        options.ts = QDateTime::currentDateTime().addSecs(-3600LL * hoursOld);
        insert(type, options);
        // Two rows of the same age, so that the answer is seen to be a count of deleted rows.
        insert(type, options);
        QCOMPARE(await(db().cleanLog()), kept ? 0 : 2);

        // Cleaning writes a log row of its own, even when nothing was deleted; its value repeats
        // the returned count.
        const auto report = entries(ofType("cleanLogReport"));
        QCOMPARE(report.size(), std::size_t(1));
        QCOMPARE(report[0].value, std::optional<qint64>(kept ? 0 : 2));
        QCOMPARE(report[0].data["table"], Json("log"));
        // The duration differs from run to run, so only its presence is checked.
        QVERIFY(report[0].data.contains("took"));
        QCOMPARE(entries(ofType(type)).size(), std::size_t(kept ? 2 : 0));
    }

    void cleanLogOnAFailureWritesTheError()
    {
        await(db().customSelect(QStringLiteral("SELECT 1")));
        {
            RawSqlite raw(m_temp->path());
            // The trigger makes a DELETE that reaches a row fail with this message, while inserts
            // still work, so the report can be written.
            raw.exec(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON log "
                                    "BEGIN SELECT RAISE(FAIL, 'log is kept'); END"));
        }
        LogEntryOptions old;
        // The trigger fires per deleted row. Without a row old enough to go, there would be
        // nothing to delete and no failure; "state" rows are already removed at four days.
        old.ts = QDateTime::currentDateTime().addDays(-5);
        insert(QStringLiteral("state"), old);
        QCOMPARE(await(db().cleanLog()), 0);
        const auto report = entries(ofType("cleanLogReport"));
        QCOMPARE(report.size(), std::size_t(1));
        // The returned 0 is the same as for a run that found nothing to delete. The report tells
        // them apart: a failure has no value, no "took" in its data, and the database's message in
        // its error.
        QCOMPARE(report[0].value, std::nullopt);
        QCOMPARE(report[0].data, Json::parse(R"({"table":"log"})"));
        QVERIFY(report[0].error && report[0].error->contains(QStringLiteral("log is kept")));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestDatabaseLog)
#include "tst_database_log.moc"
