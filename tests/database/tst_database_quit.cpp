#include "database/database.h"
#include "database_failure.h"
#include "support/raw_sqlite.h"
#include "utils/platform/file_path.h"

#include "support/test_await.h"
#include "test_registry.h"
#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The shared worker ends with the application: what was issued before the quit is written,
// the file is closed, and later statements fail instead of waiting for a worker that is gone.
// Kept apart from the other worker cases because it ends the event loop of the process.
class TestDatabaseQuit : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        FilePath::setFolderQuery([this](FilePath::Folder) { return m_dir.path(); });
    }

    void quittingStopsTheWorkerAfterItsQueue()
    {
        Database &db = Database::initIsolate();
        QVERIFY(db.isWorkerConnection());
        // Wait until the worker serves, so the rows below are queued behind a running thread.
        await(db.customSelect(QStringLiteral("SELECT 1")));

        // Issued without waiting, just before the application quits.
        for (int i = 0; i < 50; ++i) {
            LogEntryOptions options;
            options.value = i;
            startTask(db.insertLogEntry(QStringLiteral("beforeQuit"), options));
        }
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();

        QCOMPARE(await(databaseFailureOf(db.customUpdate(QStringLiteral("DELETE FROM log")))),
                 QStringLiteral("The database is closed"));
        // Never-failing writes after the quit answer none instead of hanging.
        QCOMPARE(await(db.insertLogEntry(QStringLiteral("afterQuit"))), std::nullopt);

        // The connection was closed, not abandoned: closing moved the write-ahead log into the
        // file and removed it.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("db.sqlite-wal"))));
        RawSqlite raw(m_dir.filePath(QStringLiteral("db.sqlite")));
        QCOMPARE(raw.value(QStringLiteral("SELECT COUNT(*) FROM log WHERE type = 'beforeQuit'")),
                 QStringLiteral("50"));
        QCOMPARE(raw.value(QStringLiteral("SELECT COUNT(*) FROM log WHERE type = 'afterQuit'")),
                 QStringLiteral("0"));
        // No rollback journal left behind: the connection was closed, not abandoned.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("db.sqlite-journal"))));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestDatabaseQuit)
#include "tst_database_quit.moc"
