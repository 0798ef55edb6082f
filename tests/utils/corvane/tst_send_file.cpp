/*
 * Runs sendDatabase against an HTTP service double and checks the multipart form, the copied
 * database, the progress calls and the ways an upload can end. One database is filled in a
 * temporary folder before the first case, and the cases add no rows to it, so they can run in any
 * order. An answer such as 503 comes back as a response, whereas a redirect to another site or a
 * server that cannot be reached ends in an exception. The process state is reset after each case.
 */
#include "database/database.h"
#include "support/closed_port.h"
#include "support/fake_service.h"
#include "support/process_state.h"
#include "support/raw_sqlite.h"
#include "utils/corvane/send_file.h"
#include "utils/platform/file_path.h"
#include "utils/service_config.h"

#include "support/test_await.h"
#include "test_registry.h"
#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

// The diagnostics upload against the service double: form fields, the database copy, progress.
class TestSendFile : public QObject
{
    Q_OBJECT
private:
    // Holds the database and the test's own copies of it. As a member it outlives the single
    // cases, which the folder query needs, since it reads the path from here whenever it is
    // called.
    QTemporaryDir m_dir;

    // Turns an upload's exception into its text, so a case can compare the message. An empty
    // string means that the upload returned a response. The task is taken by value, so this
    // coroutine owns it for as long as it waits.
    static QCoro::Task<QString> failureOf(QCoro::Task<SendFileResponse> task)
    {
        try {
            co_await task;
        } catch (const std::exception &e) {
            co_return QString::fromUtf8(e.what());
        }
        co_return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Has to come before initIsolate, so that the database is created under the temporary
        // folder. The query gives the same path for whichever folder is asked for.
        FilePath::setFolderQuery([this](FilePath::Folder) { return m_dir.path(); });
        Database &db = Database::initIsolate();
        // Enough rows for a body that goes out in several pieces.
        std::optional<QCoro::Task<std::optional<qint64>>> last;
        for (int i = 0; i < 400; ++i) {
            LogEntryOptions options;
            options.data = DataValue::Map{{"n", i}, {"text", QString(400, QLatin1Char('x'))}};
            last.emplace(db.insertLogEntry(QStringLiteral("state"), options));
        }
        // Only the last insert is awaited, which counts on inserts being carried out in the order
        // they were requested. The row count of 400 after the upload would expose a missing one.
        QVERIFY(await(std::move(*last)));

        // The rows are still in the write-ahead log, not yet in the file itself: the copy for
        // the upload has to take them from there.
        const QString fileAlone = m_dir.filePath(QStringLiteral("file-alone.sqlite"));
        QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("Corvane/db.sqlite")), fileAlone));
        RawSqlite alone(fileAlone);
        // The table's definition may itself still be in the write-ahead log, and counting rows in
        // a table the bare file does not know would tell nothing. So the rows are counted only if
        // the table is there.
        if (alone.value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'log'") == "1")
            QVERIFY(alone.value("SELECT COUNT(*) FROM log") != QStringLiteral("400"));
    }

    void cleanup() { ProcessState::reset(); }

    void uploadsACopyWithItsFields()
    {
        FakeService service;
        service.pointClientHere();
        service.answerPath("/app/api/upload-debug-file", FakeReply::text("stored"));

        QList<QPair<qint64, qint64>> progress;
        // The callback refers to the local list, so the upload must be over before the list goes
        // out of scope; await sees to that.
        const SendFileResponse response = await(sendDatabase([&](qint64 sent, qint64 total) {
            progress.append({sent, total});
        }));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(response.body, QByteArray("stored"));

        QCOMPARE(service.requestCount(), 1);
        const HttpRequest request = service.lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("/app/api/upload-debug-file"));
        QVERIFY(!request.hasHeader("Cookie"));
        const QList<MultipartPart> parts = request.multipartParts();
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts[0].name, QStringLiteral("user"));
        // This case sets no source for the login name, so the field carries the fallback word.
        QCOMPARE(parts[0].text(), QStringLiteral("Unknown"));
        QCOMPARE(parts[1].name, QStringLiteral("type"));
        QCOMPARE(parts[1].text(), QStringLiteral("sqlite"));
        QCOMPARE(parts[2].name, QStringLiteral("file"));
        QCOMPARE(parts[2].fileName, std::optional<QString>("db.sqlite"));
        QCOMPARE(parts[2].contentType, QByteArray("application/octet-stream"));

        // What was sent is a complete database with the rows written before the upload.
        const QString received = m_dir.filePath(QStringLiteral("received.sqlite"));
        QFile out(received);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(parts[2].data);
        // Closing flushes what QFile has buffered; SQLite opens the file next and would otherwise
        // miss its tail.
        out.close();
        RawSqlite raw(received);
        QCOMPARE(raw.value("PRAGMA integrity_check"), QStringLiteral("ok"));
        // One self-contained file: the live file's write-ahead mode is not carried over.
        QCOMPARE(raw.value("PRAGMA journal_mode"), QStringLiteral("delete"));
        // All 400 rows are here although the bare file checked in initTestCase lacked them, so the
        // copy did include the write-ahead log.
        QCOMPARE(raw.value("SELECT COUNT(*) FROM log WHERE type = 'state'"), QStringLiteral("400"));

        // Progress grows to the body's full length, which every call reports as the total.
        QVERIFY2(progress.size() >= 3, qPrintable(QString::number(progress.size())));
        for (qsizetype i = 0; i < progress.size(); ++i) {
            // The total covers the whole multipart body, with its boundaries and text fields, and
            // is therefore larger than the database alone.
            QCOMPARE(progress[i].second, qint64(request.body.size()));
            if (i > 0)
                QVERIFY(progress[i].first > progress[i - 1].first);
        }
        QCOMPARE(progress.last().first, qint64(request.body.size()));
    }

    void theSignedInUserIsNamed()
    {
        FakeService service;
        service.pointClientHere();
        service.answerPath("/app/api/upload-debug-file", FakeReply::text("busy", 503));
        setLoginNameSource([] { return std::optional<QString>("ann@example.com"); });
        // An empty callback is accepted: progress reporting is optional.
        const SendFileResponse response = await(sendDatabase({}));
        QCOMPARE(response.statusCode, 503); // the answer is handed back as it came
        const auto parts = service.lastRequest().multipartParts();
        QCOMPARE(parts[0].text(), QStringLiteral("ann@example.com"));
    }

    void aRedirectToAnotherSiteIsNotFollowed_data()
    {
        QTest::addColumn<int>("status");
        // These two ask for the same body to be sent again, to the new address.
        QTest::newRow("307") << 307;
        QTest::newRow("308") << 308;
    }

    void aRedirectToAnotherSiteIsNotFollowed()
    {
        QFETCH(int, status);
        FakeService service;
        FakeService elsewhere;
        service.pointClientHere();
        // The other site would answer if asked, so a request count of zero means that the body was
        // never sent there.
        elsewhere.answerPath("/collect", FakeReply::text("taken"));
        service.answerPath("/app/api/upload-debug-file",
                           FakeReply::text("", status)
                               .withHeader("Location", elsewhere.url("/collect").toEncoded()));
        const QString failure = await(failureOf(sendDatabase({})));
        QVERIFY2(failure.startsWith(QStringLiteral("The database upload failed")),
                 qPrintable(failure));
        QCOMPARE(elsewhere.requestCount(), 0);
    }

    void anUnreachableServerFails()
    {
        const ClosedPort closed;
        QVERIFY(!closed.url().isEmpty());
        ServiceConfig::setWebUrl(closed.url());
        const QString failure = await(failureOf(sendDatabase({})));
        // Reset before the check, because a failing QVERIFY2 returns at once and would leave the
        // closed address in place.
        ServiceConfig::reset();
        QVERIFY2(failure.startsWith(QStringLiteral("The database upload failed")),
                 qPrintable(failure));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestSendFile)
#include "tst_send_file.moc"
