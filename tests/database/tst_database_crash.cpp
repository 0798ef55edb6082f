#include "database/database.h"
#include "database/sqlite_connection.h"
#include "raw_sqlite.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

#include "test_registry.h"

// A client killed while it writes leaves a sound file that holds everything it was told had
// been written. The writer is this same program started again with `crashWriterFlag`: it
// writes through the database worker and prints every answer it gets, until the test kills it
// by its process id at a random moment.
namespace {

constexpr char crashWriterFlag[] = "--write-until-killed";

void crashWriterPrint(const QByteArray &line)
{
    // Unbuffered as far as the kill goes: a printed line has left the process.
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fflush(stdout);
}

// Rounds of log rows ("r <id>" once a row's insert has answered) and one pair of rows written
// by one job of two statements ("p <round>" once it has answered). Rounds are numbered apart
// from those of earlier writers on the same file.
QCoro::Task<> crashWriterRounds(Database &db)
{
    const QString filler(300, QLatin1Char('x'));
    for (qint64 round = QCoreApplication::applicationPid() * qint64(1000000);; ++round) {
        std::vector<QCoro::Task<std::optional<qint64>>> rows;
        for (int i = 0; i < 100; ++i) {
            LogEntryOptions options;
            options.value = round;
            options.data = DataValue::Map{{QStringLiteral("text"), filler}};
            rows.push_back(db.insertLogEntry(QStringLiteral("crash"), options));
        }
        auto pair = db.run(
            [round](SqliteConnection &c) {
                for (int i = 0; i < 2; ++i)
                    c.execute(
                        QStringLiteral("INSERT INTO log (ts, type, value) VALUES (1, 'pair', ?1)"),
                        {round});
            },
            Database::JobKind::writeSeveral);
        for (auto &row : rows) {
            if (const std::optional<qint64> id = co_await std::move(row))
                crashWriterPrint("r " + QByteArray::number(*id) + '\n');
        }
        co_await pair;
        crashWriterPrint("p " + QByteArray::number(round) + '\n');
    }
}

int runCrashWriter(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto db = Database::openWorker(QString::fromLocal8Bit(argv[2]));
    auto writing = crashWriterRounds(*db);
    return QCoreApplication::exec();
}

} // namespace

class TestDatabaseCrash : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void aKilledWriterLeavesASoundFileWithEveryAnsweredRow()
    {
        const QString path = m_dir.filePath(QStringLiteral("crash.sqlite"));
        QSet<qint64> answeredRows;
        QSet<qint64> answeredPairs;
        // Each writer starts on what the last one left, a log that was cut short included.
        for (int kill = 0; kill < 6; ++kill) {
            QProcess writer;
            writer.setProgram(QCoreApplication::applicationFilePath());
            writer.setArguments(
                {QStringLiteral("tst_database_crash"), QString::fromLatin1(crashWriterFlag), path});
            writer.setStandardErrorFile(QProcess::nullDevice());
            writer.start();
            QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
            // Once rows are going in, a random while more, then the kill.
            QTRY_VERIFY_WITH_TIMEOUT(writer.canReadLine(), 30000);
            QTest::qWait(QRandomGenerator::global()->bounded(10, 300));
            writer.kill();
            QVERIFY(writer.waitForFinished(30000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

            // Whole lines only: the kill may have cut the last one.
            while (writer.canReadLine()) {
                const QByteArray line = writer.readLine();
                if (!line.endsWith('\n'))
                    break;
                const qint64 number = line.mid(2).trimmed().toLongLong();
                (line.startsWith("r ") ? answeredRows : answeredPairs).insert(number);
            }

            RawSqlite raw(path);
            QCOMPARE(raw.value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
            QSet<qint64> storedRows;
            for (const QString &id :
                 raw.column(QStringLiteral("SELECT id FROM log WHERE type = 'crash'")))
                storedRows.insert(id.toLongLong());
            for (qint64 id : std::as_const(answeredRows))
                QVERIFY2(storedRows.contains(id), qPrintable(QStringLiteral("row %1").arg(id)));
            // A job of two statements is in the file whole or not at all.
            QCOMPARE(
                raw.value(QStringLiteral("SELECT COUNT(*) FROM (SELECT value FROM log WHERE "
                                         "type = 'pair' GROUP BY value HAVING COUNT(*) <> 2)")),
                QStringLiteral("0"));
            QSet<qint64> storedPairs;
            for (const QString &round :
                 raw.column(QStringLiteral("SELECT DISTINCT value FROM log WHERE type = 'pair'")))
                storedPairs.insert(round.toLongLong());
            for (qint64 round : std::as_const(answeredPairs))
                QVERIFY2(storedPairs.contains(round),
                         qPrintable(QStringLiteral("pair %1").arg(round)));
        }
        QVERIFY(!answeredRows.isEmpty());
    }
};

int databaseCrashMain(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], crashWriterFlag) == 0)
        return runCrashWriter(argc, argv);
    return CORVANE_TEST_RUNNER(TestDatabaseCrash, QCoreApplication)(argc, argv);
}

CORVANE_TEST_CUSTOM_MAIN(databaseCrashMain)
#include "tst_database_crash.moc"
