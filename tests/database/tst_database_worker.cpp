#include "database/database.h"
#include "database/database_exception.h"
#include "database/database_worker.h"
#include "database/log_row.h"
#include "database/migration.h"
#include "database/sqlite_connection.h"
#include "framework/log.h"
#include "utils/platform/file_path.h"

#include "database_failure.h"

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "support/test_await.h"
#include "test_registry.h"
#include <atomic>

// The handle and its worker thread: order, waiting for the worker, closing, the shared slot.
class TestDatabaseWorker : public QObject
{
    Q_OBJECT
private:
    static LogQuery ofType(const QString &type)
    {
        LogQuery q;
        q.type = type;
        return q;
    }

    // A job made of functions; `onEnd` hears of its completion (no error) or its failure.
    class WorkerTestJob : public DatabaseExecutor::Job
    {
    public:
        using Job::Job;
        std::function<void(SqliteConnection &)> onRun = [](SqliteConnection &) {};
        std::function<void(std::exception_ptr)> onEnd = [](std::exception_ptr) {};

        void run(SqliteConnection &connection) override { onRun(connection); }
        void complete() override { onEnd(nullptr); }
        void fail(std::exception_ptr error) override { onEnd(error); }
    };

    QTemporaryDir m_dir;

    // How many descriptors of this process are open on the file (or its journal files).
    static int openDescriptorsOf(const QString &file)
    {
        int count = 0;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
            if (QFileInfo(fds.filePath(fd)).symLinkTarget().startsWith(file))
                ++count;
        }
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        FilePath::setFolderQuery([this](FilePath::Folder) { return m_dir.path(); });
    }

    void jobsWaitForTheWorkerAndRunInOrder()
    {
        DatabaseWorker worker;
        std::vector<int> order;
        QMutex mutex;
        std::atomic<int> done = 0;
        for (int i = 0; i < 5; ++i) {
            auto job = std::make_shared<WorkerTestJob>(i % 2 ? DatabaseExecutor::JobKind::write
                                                             : DatabaseExecutor::JobKind::alone);
            job->onRun = [&, i](SqliteConnection &c) {
                c.exec(QStringLiteral("SELECT 1"));
                QMutexLocker lock(&mutex);
                order.push_back(i);
            };
            job->onEnd = [&](std::exception_ptr) { ++done; };
            worker.submit(std::move(job));
        }
        QTest::qWait(50);
        QCOMPARE(done.load(), 0); // nothing runs before the worker knows its file
        worker.start(m_dir.filePath(QStringLiteral("wait.sqlite")), Migration::run);
        QTRY_COMPARE(done.load(), 5);
        QCOMPARE(order, (std::vector<int>{0, 1, 2, 3, 4}));
    }

    void aWorkerThatCannotStartFailsWhatWaits()
    {
        DatabaseWorker worker;
        QString seen;
        auto job = std::make_shared<WorkerTestJob>(DatabaseExecutor::JobKind::alone);
        job->onEnd = [&](std::exception_ptr e) {
            try {
                if (e)
                    std::rethrow_exception(e);
            } catch (const std::exception &x) {
                seen = QString::fromUtf8(x.what());
            }
        };
        worker.submit(std::move(job));
        worker.failToStart(std::make_exception_ptr(DatabaseException(QStringLiteral("no folder"))));
        QCOMPARE(seen, QStringLiteral("no folder"));
    }

    void statementsRunInTheOrderTheyWereIssued()
    {
        auto db = Database::openWorker(m_dir.filePath(QStringLiteral("order.sqlite")));
        QVERIFY(db->isWorkerConnection());
        std::vector<QCoro::Task<std::optional<qint64>>> inserts;
        for (int i = 0; i < 200; ++i) {
            LogEntryOptions options;
            options.value = i;
            inserts.push_back(db->insertLogEntry(QStringLiteral("order"), options));
            if (i == 100)
                startTask(db->customUpdate(
                    QStringLiteral("UPDATE log SET value = -value WHERE value < 50")));
        }
        const auto rows =
            await(db->customSelect(QStringLiteral("SELECT id, value FROM log ORDER BY id")));
        QCOMPARE(rows.size(), std::size_t(200));
        for (int i = 0; i < 200; ++i) {
            QCOMPARE(rows[std::size_t(i)].readInt("value"), std::optional<qint64>(i < 50 ? -i : i));
            QCOMPARE(await(std::move(inserts[std::size_t(i)])), rows[std::size_t(i)].readInt("id"));
        }
    }

    void closingFinishesQueuedStatementsThenRefuses()
    {
        const QString path = m_dir.filePath(QStringLiteral("close.sqlite"));
        auto db = Database::openWorker(path);
        auto first =
            db->customUpdate(QStringLiteral("INSERT INTO key_value (k, v) VALUES ('a', '1')"));
        db->close();
        QCOMPARE(await(std::move(first)), 1);
        QCOMPARE(await(databaseFailureOf(db->customUpdate(QStringLiteral("DELETE FROM log")))),
                 QStringLiteral("The database is closed"));
        // Never-failing operations answer their empty result.
        QCOMPARE(await(db->insertLogEntry(QStringLiteral("late"))), std::nullopt);
        QCOMPARE(await(db->getData<QString>(QStringLiteral("a"))), std::nullopt);
        QCOMPARE(await(db->cleanLog()), 0);
    }

    void destroyingTheHandleAnswersWhatWaits()
    {
        auto db = Database::openWorker(m_dir.filePath(QStringLiteral("destroyed.sqlite")));
        await(db->customSelect(QStringLiteral("SELECT 1")));
        auto written = startTask(
            db->customUpdate(QStringLiteral("INSERT INTO key_value (k, v) VALUES ('late', '1')")));
        db.reset();
        // The queued statement ran, and its caller heard so rather than waiting for ever.
        QTRY_VERIFY(written->done);
        QCOMPARE(written->value, std::optional<int>(1));
    }

    void aFileThatCannotBeOpenedFailsTheStatement()
    {
        // A plain file where the database folder should be.
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        auto db = Database::openWorker(blocker + QStringLiteral("/db.sqlite"));
        const QString failure =
            await(databaseFailureOf(db->customUpdate(QStringLiteral("DELETE FROM log"))));
        QVERIFY2(failure.contains(QStringLiteral("Cannot create the folder")), qPrintable(failure));
    }

    // Runs before any other connection of this process opens the shared file: SQLite keeps the
    // descriptor of a closed connection open while another connection of the process holds
    // locks on the same file, which would hide whether the thread's handle was closed.
    void aThreadsHandleEndsWithTheThread()
    {
        const QString file = m_dir.filePath(QStringLiteral("db.sqlite"));
        bool served = false;
        QThread *task = QThread::create([&] {
            Database::initInIsolate();
            served = !await(Database::instance().customSelect(QStringLiteral("SELECT 1"))).empty();
        });
        task->start();
        QVERIFY(task->wait(10000));
        delete task;
        QVERIFY(served);
        QVERIFY(QFile::exists(file));
        // The handle went with its thread (its last step, just after wait() returned): its
        // connection and file are closed.
        QTRY_COMPARE(openDescriptorsOf(file), 0);
    }

    // The shared slot is filled once per thread and emptied only when the thread ends, so its
    // cases run in order in this one function.
    void theSharedHandle()
    {
        Database &db = Database::initIsolate();
        // Issued before the worker has opened the file: waits, then completes.
        auto early = db.insertLogEntry(QStringLiteral("state"));
        QCOMPARE(&Database::instance(), &db);
        QCOMPARE(db.source(), LogRowSource::main);
        QVERIFY(db.isWorkerConnection());
        const auto id = await(std::move(early));
        QVERIFY(id.has_value());
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("db.sqlite"))));

        auto rows = await(db.getLogEntries(ofType(QStringLiteral("state"))));
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].source, LogRowSource::main);

        // Log::error now writes "clientDB" rows through the shared handle.
        Log::error(QStringLiteral("boom"), QStringLiteral("at somewhere"));
        QTRY_COMPARE(await(db.getLogEntries(ofType(QStringLiteral("clientDB")))).size(),
                     std::size_t(1));
        rows = await(db.getLogEntries(ofType(QStringLiteral("clientDB"))));
        QCOMPARE(rows[0].error, std::optional<QString>(
                                    QStringLiteral(R"({"err":"boom","stack":"at somewhere"})")));

        // A later init with a source keeps the worker and only changes the source.
        QCOMPARE(&Database::init(LogRowSource::isolate), &db);
        QCOMPARE(db.source(), LogRowSource::isolate);
        QVERIFY(db.isWorkerConnection());
        Database::initIsolate();
        QCOMPARE(db.source(), LogRowSource::main);

        // Another thread: connecting to the running worker, and a background task that opens
        // the file directly.
        struct Seen
        {
            LogRowSource connected = LogRowSource::unknown;
            bool connectedIsWorker = false;
            std::optional<qint64> connectedRow;
            LogRowSource direct = LogRowSource::unknown;
            bool directIsWorker = true;
            bool initInIsolateKeeps = false;
        };
        Seen seen;
        QThread *connecting = QThread::create([&] {
            Database &other = Database::connectToIsolate();
            seen.connected = other.source();
            seen.connectedIsWorker = other.isWorkerConnection();
            seen.connectedRow = await(other.insertLogEntry(QStringLiteral("fromTask")));
        });
        connecting->start();
        QVERIFY(connecting->wait(10000));
        delete connecting;
        QCOMPARE(seen.connected, LogRowSource::standAlone);
        QVERIFY(seen.connectedIsWorker);
        QVERIFY(seen.connectedRow.has_value());

        QThread *task = QThread::create([&] {
            Database::initInIsolate();
            Database &own = Database::instance();
            seen.direct = own.source();
            seen.directIsWorker = own.isWorkerConnection();
            Database::initInIsolate();
            seen.initInIsolateKeeps =
                &Database::instance() == &own && own.source() == LogRowSource::isolate;
            await(own.insertLogEntry(QStringLiteral("fromTask")));
        });
        task->start();
        QVERIFY(task->wait(10000));
        delete task;
        QCOMPARE(seen.direct, LogRowSource::isolate);
        QVERIFY(!seen.directIsWorker);
        QVERIFY(seen.initInIsolateKeeps);

        rows = await(db.getLogEntries(ofType(QStringLiteral("fromTask"))));
        QCOMPARE(rows.size(), std::size_t(2));
        QSet<LogRowSource> sources{rows[0].source, rows[1].source};
        QCOMPARE(sources, (QSet<LogRowSource>{LogRowSource::standAlone, LogRowSource::isolate}));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestDatabaseWorker)
#include "tst_database_worker.moc"
