#include "database/database.h"
#include "database/sqlite_connection.h"
#include "raw_sqlite.h"
#include "reply_await.h"
#include "support/temp_database.h"

#include <QCoroTask>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>

#include "test_registry.h"

Q_DECLARE_METATYPE(Database::JobKind)

// Writes that wait together in the worker's queue share one commit: a failing statement fails
// alone, results arrive only once their rows are in the file, and a read waits for no more
// than the one transaction before it.
class TestDatabaseGroupCommit : public QObject
{
    Q_OBJECT
private:
    using JobKind = Database::JobKind;

    // A worker handle whose connection counts its commits.
    struct CountingRig
    {
        std::atomic<int> commits = 0; // outlives the handle, whose connection reports here
        TempDatabase temp;            // opened, its tables made: that transaction is not counted
        Database &db = temp.db();

        CountingRig()
        {
            db.setSource(LogRowSource::main);
            awaitReply(db.run([this](SqliteConnection &c) {
                sqlite3_commit_hook(c.handle(), &CountingRig::countCommit, &commits);
            }));
        }

        static int countCommit(void *counter)
        {
            ++*static_cast<std::atomic<int> *>(counter);
            return 0; // the commit goes ahead
        }

        // The commits so far, read on the worker after everything issued before.
        DatabaseReply<int> commitsSeenByARead()
        {
            return db.run([this](SqliteConnection &) { return commits.load(); });
        }
    };

    // Holds the worker on a job of its own until opened, so that what is issued meanwhile
    // waits in its queue together.
    class WorkerHold
    {
    public:
        explicit WorkerHold(Database &db) : m_gate(std::make_shared<QSemaphore>())
        {
            db.run([gate = m_gate](SqliteConnection &) { gate->acquire(); });
        }
        ~WorkerHold() { open(); }
        void open()
        {
            if (!m_open)
                m_gate->release();
            m_open = true;
        }

    private:
        std::shared_ptr<QSemaphore> m_gate;
        bool m_open = false;
    };

    static QString jobFailureOf(DatabaseReply<void> reply)
    {
        try {
            awaitReply(std::move(reply));
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    // Whether a second connection sees the row as soon as its insert has answered.
    static QCoro::Task<bool> rowVisibleOnAnswer(QCoro::Task<std::optional<qint64>> insert,
                                                RawSqlite *reader)
    {
        const std::optional<qint64> id = co_await std::move(insert);
        co_return id &&
            reader->value(QStringLiteral("SELECT COUNT(*) FROM log WHERE id = %1").arg(*id)) ==
                QLatin1String("1");
    }

    static std::vector<QCoro::Task<std::optional<qint64>>> issueRows(Database &db,
                                                                     const QString &type, int count)
    {
        std::vector<QCoro::Task<std::optional<qint64>>> rows;
        for (int i = 0; i < count; ++i) {
            LogEntryOptions options;
            options.value = i;
            rows.push_back(db.insertLogEntry(type, options));
        }
        return rows;
    }

private Q_SLOTS:
    void aFailingWriteFailsAloneAndTheOthersCommit_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<JobKind>("kind");
        QTest::addColumn<QString>("failure");
        // SQLite undoes the row the statement had already written.
        QTest::newRow("one statement")
            << QStringList{"INSERT INTO log (ts, type) VALUES (1, 'partial'), (NULL, 'partial')"}
            << JobKind::write << "NOT NULL constraint failed";
        // The job's savepoint undoes its first statement.
        QTest::newRow("several statements")
            << QStringList{"INSERT INTO log (ts, type) VALUES (1, 'partial')",
                           "INSERT INTO no_such_table VALUES (1)"}
            << JobKind::writeSeveral << "no_such_table";
        // A full disk or an I/O error makes SQLite roll back the whole transaction: the jobs
        // before it run again.
        QTest::newRow("a failure that ends the transaction")
            << QStringList{"INSERT INTO log (ts, type) VALUES (1, 'partial')", "ROLLBACK",
                           "INSERT INTO no_such_table VALUES (1)"}
            << JobKind::writeSeveral << "no_such_table";
    }

    void aFailingWriteFailsAloneAndTheOthersCommit()
    {
        QFETCH(QStringList, statements);
        QFETCH(JobKind, kind);
        QFETCH(QString, failure);
        CountingRig rig;
        Database &db = rig.db;
        WorkerHold hold(db);

        auto before = issueRows(db, QStringLiteral("before"), 60);
        auto failing = db.run(
            [statements](SqliteConnection &c) {
                for (const QString &statement : statements)
                    c.exec(statement);
            },
            kind);
        auto after = issueRows(db, QStringLiteral("after"), 60);
        auto commits = rig.commitsSeenByARead();
        hold.open();

        const QString seen = jobFailureOf(std::move(failing));
        QVERIFY2(seen.contains(failure), qPrintable(seen));
        for (auto *rows : {&before, &after}) {
            for (auto &row : *rows)
                QVERIFY(await(std::move(row)).has_value());
        }
        // Everything issued before the read went into the file with one commit.
        QCOMPARE(awaitReply(std::move(commits)), 1);

        RawSqlite raw(rig.temp.path());
        QCOMPARE(raw.value(QStringLiteral("SELECT COUNT(*) FROM log WHERE type = 'before'")),
                 QStringLiteral("60"));
        QCOMPARE(raw.value(QStringLiteral("SELECT COUNT(*) FROM log WHERE type = 'after'")),
                 QStringLiteral("60"));
        QCOMPARE(raw.value(QStringLiteral("SELECT COUNT(*) FROM log WHERE type = 'partial'")),
                 QStringLiteral("0"));
        // Arrival order holds across the group: the row numbers follow the issue order.
        QVERIFY(raw.value(QStringLiteral("SELECT MAX(id) FROM log WHERE type = 'before'")).toInt() <
                raw.value(QStringLiteral("SELECT MIN(id) FROM log WHERE type = 'after'")).toInt());
    }

    void resultsArriveOnlyOnceTheirRowsAreInTheFile()
    {
        CountingRig rig;
        Database &db = rig.db;
        RawSqlite reader(rig.temp.path());
        WorkerHold hold(db);

        std::vector<QCoro::Task<bool>> visible;
        for (auto &row : issueRows(db, QStringLiteral("seen"), 100))
            visible.push_back(rowVisibleOnAnswer(std::move(row), &reader));
        // The last write of the group keeps its transaction open a while after the others
        // have run: an answer handed over before the commit finds its row missing.
        db.run([](SqliteConnection &) { QThread::msleep(300); }, JobKind::write);
        hold.open();

        for (auto &check : visible)
            QVERIFY(await(std::move(check)));
    }

    void aReadWaitsForOneTransactionAtMost()
    {
        CountingRig rig;
        Database &db = rig.db;
        WorkerHold hold(db);
        // More writes than one group takes when nothing else waits.
        auto rows = issueRows(db, QStringLiteral("burst"), 1200);
        auto commits = rig.commitsSeenByARead();
        hold.open();
        QCOMPARE(awaitReply(std::move(commits)), 1);
        for (auto &row : rows)
            QVERIFY(await(std::move(row)).has_value());
    }
};

CORVANE_TEST_GUILESS_MAIN(TestDatabaseGroupCommit)
#include "tst_database_group_commit.moc"
