/*
 * Checks how the application's four folders are resolved, remembered and used. Most tests install
 * a folder query that answers with paths inside one temporary directory, wait for
 * FilePath::settled(), and then read the accessors or run an operation on the folders. The query
 * and its remembered answers are shared by the whole process, so every test that needs its own
 * answers sets the query first. The move of old support files is checked apart from this, on
 * explicit paths under a root of its own.
 */
#include "utils/platform/file_path.h"

#include "support/test_await.h"
#include "test_registry.h"
#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestFilePath : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so what one test writes is still there for the next; tests
    // that write files need folder names of their own.
    QTemporaryDir m_dir;

    QString folder(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        // Points QStandardPaths at test locations, so the test that uses the platform's own
        // folders stays out of the user's real data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }

    // The queries capture test locals such as counters by reference and must not outlive their
    // test. Without a query the platform's own folders are resolved again, which
    // thePlatformFoldersAreAbsoluteAndSupportExists() relies on.
    void cleanup() { FilePath::setFolderQuery({}); }

    void settledQueriesOnceAndAnswersTheFoldersInOrder()
    {
        int queries = 0;
        FilePath::setFolderQuery([&](FilePath::Folder f) {
            ++queries;
            switch (f) {
            case FilePath::Folder::temp:
                return folder("tmp");
            case FilePath::Folder::support:
                return folder("support");
            case FilePath::Folder::docs:
                return folder("docs");
            case FilePath::Folder::cache:
                return folder("cache");
            }
            // Only reached for a value outside the four cases; it gives the lambda a result on
            // every path.
            return QString();
        });

        auto first = FilePath::settled();
        auto second = FilePath::settled();
        // One call for each folder although settled() ran twice: the second wait shares the
        // answers of the first.
        QCOMPARE(queries, 4);
        // Both are finished without the event loop running, because the query answers at once.
        QVERIFY(first.isFinished() && second.isFinished());
        const QStringList expected{folder("tmp"), folder("support"), folder("docs"),
                                   folder("cache")};
        QCOMPARE(first.result(), expected);
        QCOMPARE(second.result(), expected);
        QCOMPARE(FilePath::tempDirectory(), folder("tmp"));
        QCOMPARE(FilePath::supportDirectory(), folder("support"));
        QCOMPARE(FilePath::docsDirectory(), folder("docs"));
        QCOMPARE(FilePath::cacheDirectory(), folder("cache"));
        QCOMPARE(FilePath::support(), folder("support"));
    }

    void supportFileIgnoresTheCurrentFolder()
    {
        FilePath::setFolderQuery([&](FilePath::Folder) { return folder("support"); });
        QVERIFY(FilePath::settled().isFinished());
        const QString before = QDir::currentPath();
        // The current folder becomes the parent of "support", so a path built relative to it would
        // differ from the one expected.
        QDir::setCurrent(m_dir.path());
        const QString path = FilePath::supportFile("projects_7.txt");
        // Restored before the comparison, because a failing QCOMPARE returns from the method and
        // would leave later tests in the temporary folder.
        QDir::setCurrent(before);
        QCOMPARE(path, folder("support") + "/projects_7.txt");
    }

    // "Clear cache on startup": the cache folder is emptied, pictures, pages and folders of
    // them included, and stays; the other folders are left alone.
    void clearCacheFolderEmptiesOnlyTheCache()
    {
        FilePath::setFolderQuery([&](FilePath::Folder f) {
            // The three other folders share one path, so clearing any of them by mistake would
            // take db.sqlite with it.
            const QString name = f == FilePath::Folder::cache ? QStringLiteral("cache-to-clear")
                                                              : QStringLiteral("kept");
            QDir().mkpath(folder(name));
            return folder(name);
        });
        QVERIFY(FilePath::settled().isFinished());
        const auto write = [](const QString &path) {
            // Opening a file for writing does not create its parent folders, so they are made
            // first.
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
        };
        QVERIFY(write(folder("cache-to-clear/images/data8/abc.d")));
        QVERIFY(write(folder("cache-to-clear/page.html")));
        QVERIFY(write(folder("kept/db.sqlite")));
        QVERIFY(FilePath::clearCacheFolder());
        QVERIFY(QDir(folder("cache-to-clear")).exists());
        // Hidden entries count as leftovers too, while "." and ".." must be left out or the list
        // would never be empty.
        QVERIFY(QDir(folder("cache-to-clear"))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
        QVERIFY(QFile::exists(folder("kept/db.sqlite")));
    }

    void aFailedQueryFailsEveryWait()
    {
        int queries = 0;
        FilePath::setFolderQuery([&](FilePath::Folder f) {
            ++queries;
            return f == FilePath::Folder::docs ? QString() : folder("x");
        });
        // Turns the outcome of a wait into text, so that success and the exception's message can
        // be compared alike.
        auto waitFor = []() -> QCoro::Task<QString> {
            try {
                co_await FilePath::settled();
                co_return QStringLiteral("settled");
            } catch (const std::exception &e) {
                co_return QString::fromUtf8(e.what());
            }
        };
        QCOMPARE(await(waitFor()), QStringLiteral("The documents folder could not be resolved"));
        QCOMPARE(await(waitFor()), QStringLiteral("The documents folder could not be resolved"));
        // The folders are asked in the order temp, support, docs: the third answer is empty and
        // ends the round before cache. The second wait gets the remembered failure and adds no
        // calls.
        QCOMPARE(queries, 3);
    }

    void thePlatformFoldersAreAbsoluteAndSupportExists()
    {
        // No query is set here, so these are the platform's folders; result() blocks until they
        // are known.
        const QStringList folders = FilePath::settled().result();
        QCOMPARE(folders.size(), 4);
        for (const QString &f : folders)
            QVERIFY2(QDir::isAbsolutePath(f), qPrintable(f));
        QVERIFY(QDir(FilePath::support()).exists());
        // One level named after the application in the user's data folder.
        QCOMPARE(FilePath::support(),
                 QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                     .filePath(QCoreApplication::applicationName()));
    }

    // The files an earlier version kept under its organisation and application folders (the
    // database in a folder of its own) move to the one support folder; what the new folder has
    // already stays, and the old folders go once empty.
    void oldSupportFilesMove_data()
    {
        QTest::addColumn<bool>("newHasDatabase");
        QTest::newRow("first start") << false;
        QTest::newRow("new database already there") << true;
    }
    void oldSupportFilesMove()
    {
        QFETCH(bool, newHasDatabase);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The old folder lies inside the new one. The database moves up two levels, from
        // Corvane/Corvane/Corvane/db.sqlite to Corvane/db.sqlite, and the projects file moves up
        // one.
        const QString old = root.filePath("Corvane/Corvane");
        const QString now = root.filePath("Corvane");
        const auto write = [](const QString &path, const QByteArray &body) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(body) == body.size();
        };
        const auto read = [](const QString &path) {
            QFile file(path);
            // A file that cannot be opened reads as empty, which matches none of the expected
            // bodies.
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QVERIFY(write(old + "/Corvane/db.sqlite", "old db"));
        QVERIFY(write(old + "/Corvane/db.sqlite-wal", "old wal"));
        QVERIFY(write(old + "/projects_7.txt", "old projects"));
        if (newHasDatabase)
            QVERIFY(write(now + "/db.sqlite", "new db"));

        const int moved = FilePath::moveOldSupportFiles(old, now);
        QCOMPARE(read(now + "/projects_7.txt"), QByteArray("old projects"));
        if (newHasDatabase) {
            // Only the projects file moves. The old write-ahead log stays beside the old database,
            // since it belongs to that database and must not end up next to the new one.
            QCOMPARE(moved, 1);
            QCOMPARE(read(now + "/db.sqlite"), QByteArray("new db"));
            QVERIFY(!QFile::exists(now + "/db.sqlite-wal"));
            QVERIFY(QFile::exists(old + "/Corvane/db.sqlite"));
        } else {
            // The database, its write-ahead log and the projects file.
            QCOMPARE(moved, 3);
            QCOMPARE(read(now + "/db.sqlite"), QByteArray("old db"));
            QCOMPARE(read(now + "/db.sqlite-wal"), QByteArray("old wal"));
            QVERIFY(!QDir(old).exists());
        }
        // A second start finds nothing more to move.
        QCOMPARE(FilePath::moveOldSupportFiles(old, now), 0);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestFilePath)
#include "tst_file_path.moc"
