#include "support/test_await.h"
#include "utils/platform/profile_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "test_registry.h"

// One client per profile, across processes: the holder is this same program started again with
// `holderFlag` and a profile folder. It takes the profile, says "held" (or "busy"), says "raise
// asked" for each later start that asks for its window, and runs until it is ended.
namespace {

constexpr char holderFlag[] = "--hold-profile";

void holderPrint(const char *line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
}

int runHolder(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ProfileLock lock(QString::fromLocal8Bit(argv[2]));
    if (!lock.acquire()) {
        holderPrint("busy\n");
        return 1;
    }
    QObject::connect(&lock, &ProfileLock::raiseAsked, [] { holderPrint("raise asked\n"); });
    lock.listen();
    holderPrint("held\n");
    return QCoreApplication::exec();
}

// A holder of `folder` in a process of its own, once it has taken the profile.
struct Holder
{
    QProcess process;

    explicit Holder(const QString &folder)
    {
        process.setProgram(QCoreApplication::applicationFilePath());
        process.setArguments(
            {QStringLiteral("tst_profile_lock"), QString::fromLatin1(holderFlag), folder});
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start();
    }
    ~Holder()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(30000);
        }
    }
    // The next line it said, once it has said one.
    QByteArray nextLine()
    {
        if (!QTest::qWaitFor([this] { return process.canReadLine(); }, 30000))
            return {};
        return process.readLine().trimmed();
    }
};

// Short tries, so that a holder that never answers fails the ask at once.
ProfileLock::Timing quickTiming()
{
    return {std::chrono::milliseconds(200), std::chrono::milliseconds(10)};
}

} // namespace

class TestProfileLock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A second start on a profile a running client holds does not get it: it asks the holder
    // for its window, which the holder hears. Another profile of the same user stays free.
    void secondStartOnOneProfile()
    {
        QTemporaryDir profile;
        QTemporaryDir other;
        Holder holder(profile.path());
        QCOMPARE(holder.nextLine(), QByteArray("held"));

        ProfileLock second(profile.path());
        QVERIFY(!second.acquire());
        QVERIFY(await(second.askHolderToRaise()));
        QCOMPARE(holder.nextLine(), QByteArray("raise asked"));

        ProfileLock elsewhere(other.path());
        QVERIFY(elsewhere.acquire());
    }

    // A client that crashed leaves its lock file and its socket behind: the next start takes the
    // profile, and a start after that reaches the new holder.
    void crashedHolderDoesNotBlock()
    {
        QTemporaryDir profile;
        {
            Holder crashed(profile.path());
            QCOMPARE(crashed.nextLine(), QByteArray("held"));
            crashed.process.kill();
            QVERIFY(crashed.process.waitForFinished(30000));
        }
        QVERIFY(QFile::exists(profile.filePath(QLatin1String(ProfileLock::lockFileName))));

        ProfileLock next(profile.path());
        QVERIFY(next.acquire());
        next.listen();
        QSignalSpy asked(&next, &ProfileLock::raiseAsked);
        ProfileLock third(profile.path());
        QVERIFY(!third.acquire());
        QVERIFY(await(third.askHolderToRaise(quickTiming())));
        QCOMPARE(asked.count(), 1);
    }

    // A start while the running client is still starting (it listens once its first page is
    // up) tries again until it is heard.
    void holderThatListensLaterIsReached()
    {
        QTemporaryDir profile;
        ProfileLock first(profile.path());
        QVERIFY(first.acquire());
        QSignalSpy asked(&first, &ProfileLock::raiseAsked);
        QTimer::singleShot(50, &first, [&first] { first.listen(); });
        ProfileLock second(profile.path());
        QVERIFY(!second.acquire());
        QVERIFY(await(second.askHolderToRaise(
            {std::chrono::milliseconds(30000), std::chrono::milliseconds(10)})));
        QCOMPARE(asked.count(), 1);
    }

    // A user whose runtime folder lies deep (a long home or build path) has no room for the
    // socket's full path in a local socket's address: the holder still listens, somewhere a
    // later start reaches it. Also where the socket's path just fits the address but the
    // temporary folder the server first binds in does not (a clone's build folder on CI).
    void holderInADeepRuntimeFolderIsReached_data()
    {
        // The runtime folder's length; the socket's path is 41 characters longer.
        QTest::addColumn<int>("length");
        QTest::newRow("far too deep") << 150;
        QTest::newRow("the socket's path just fits") << 66;
    }
    void holderInADeepRuntimeFolderIsReached()
    {
        QFETCH(int, length);
        QTemporaryDir base;
        QVERIFY(base.path().size() + 2 < length);
        const QString runtime =
            base.filePath(QString(length - base.path().size() - 1, QLatin1Char('r')));
        QCOMPARE(runtime.size(), length);
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        const QByteArray formerRuntime = qgetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] {
            if (hadRuntime)
                qputenv("XDG_RUNTIME_DIR", formerRuntime);
            else
                qunsetenv("XDG_RUNTIME_DIR");
        });
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

        QTemporaryDir profile;
        ProfileLock first(profile.path());
        QVERIFY(first.acquire());
        first.listen();
        QSignalSpy asked(&first, &ProfileLock::raiseAsked);
        ProfileLock second(profile.path());
        QVERIFY(!second.acquire());
        QVERIFY(await(second.askHolderToRaise(quickTiming())));
        QCOMPARE(asked.count(), 1);
    }

    // A holder that goes (its window closed) leaves the profile to the next start at once; one
    // that cannot be reached is not said to have answered.
    void endedHolderLeavesTheProfile()
    {
        QTemporaryDir profile;
        auto first = std::make_unique<ProfileLock>(profile.path());
        QVERIFY(first->acquire());
        first->listen();
        ProfileLock waiting(profile.path());
        QVERIFY(!waiting.acquire());
        first.reset();
        QVERIFY(!await(waiting.askHolderToRaise(quickTiming())));
        QVERIFY(waiting.acquire());
    }
};

int profileLockMain(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], holderFlag) == 0)
        return runHolder(argc, argv);
    return CORVANE_TEST_RUNNER(TestProfileLock, QCoreApplication)(argc, argv);
}

CORVANE_TEST_CUSTOM_MAIN(profileLockMain)
#include "tst_profile_lock.moc"
