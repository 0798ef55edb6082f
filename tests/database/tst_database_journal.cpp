#include "database/database.h"
#include "database/sqlite_connection.h"
#include "raw_sqlite.h"
#include "reply_await.h"

#include <QTemporaryDir>
#include <QTest>

#include "test_registry.h"

// The file runs with a write-ahead log, whichever way it is opened, and a file written with a
// rollback journal by an earlier client switches on its first opening, keeping its rows.
class TestDatabaseJournal : public QObject
{
    Q_OBJECT
private:
    struct JournalSettings
    {
        QString mode;
        QString synchronous;
    };

    static std::unique_ptr<Database> openHandle(const QString &path, bool throughWorker)
    {
        return throughWorker ? Database::openWorker(path) : Database::openDirect(path);
    }

    // What the handle's own connection runs with.
    static JournalSettings settingsOf(Database &db)
    {
        return awaitReply(db.run([](SqliteConnection &c) {
            const auto mode = c.select(QStringLiteral("PRAGMA journal_mode"));
            const auto synchronous = c.select(QStringLiteral("PRAGMA synchronous"));
            return JournalSettings{
                mode.front().readText(QStringLiteral("journal_mode")).value_or(QString()),
                QString::number(
                    synchronous.front().readInt(QStringLiteral("synchronous")).value_or(-1))};
        }));
    }

    QTemporaryDir m_dir;
    int m_files = 0;

    QString newPath() { return m_dir.filePath(QStringLiteral("journal%1.sqlite").arg(++m_files)); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void theFileRunsWithAWriteAheadLog_data()
    {
        QTest::addColumn<bool>("existingFile");
        QTest::addColumn<bool>("throughWorker");
        QTest::newRow("new file, worker") << false << true;
        QTest::newRow("new file, direct") << false << false;
        QTest::newRow("rollback-journal file, worker") << true << true;
        QTest::newRow("rollback-journal file, direct") << true << false;
    }

    void theFileRunsWithAWriteAheadLog()
    {
        QFETCH(bool, existingFile);
        QFETCH(bool, throughWorker);
        const QString path = newPath();
        if (existingFile) {
            // As an earlier client left it: current schema, the default rollback journal.
            RawSqlite raw(path);
            for (const SchemaEntity &e : Schema::allSchemaEntities())
                raw.exec(e.createStatement());
            raw.exec(QStringLiteral("INSERT INTO key_value VALUES ('kept', '\"yes\"');"
                                    "INSERT INTO log (ts, type) VALUES (1, 'state');"
                                    "PRAGMA user_version = 48;"));
            QCOMPARE(raw.value(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
        }

        auto db = openHandle(path, throughWorker);
        QVERIFY(await(db->setData(QStringLiteral("new"), QStringLiteral("value"))));
        if (existingFile)
            QCOMPARE(await(db->getData<QString>(QStringLiteral("kept"))),
                     std::optional<QString>(QStringLiteral("yes")));
        const JournalSettings settings = settingsOf(*db);
        QCOMPARE(settings.mode, QStringLiteral("wal"));
        // A commit survives a crash of the process without a sync of its own ("NORMAL").
        QCOMPARE(settings.synchronous, QStringLiteral("1"));
        db.reset();

        // The mode is kept in the file; nothing was lost on the way.
        RawSqlite raw(path);
        QCOMPARE(raw.value(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
        QCOMPARE(raw.value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        QCOMPARE(raw.value(QStringLiteral("SELECT v FROM key_value WHERE k = 'new'")),
                 QStringLiteral("\"value\""));
        if (existingFile) {
            QCOMPARE(raw.value(QStringLiteral("SELECT v FROM key_value WHERE k = 'kept'")),
                     QStringLiteral("\"yes\""));
            QCOMPARE(raw.value(QStringLiteral("SELECT COUNT(*) FROM log")), QStringLiteral("1"));
        }
    }
};

CORVANE_TEST_GUILESS_MAIN(TestDatabaseJournal)
#include "tst_database_journal.moc"
