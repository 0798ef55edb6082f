#include "framework/completer.h"
#include "startup.h"
#include "support/test_await.h"

#include <QStringList>
#include <QTest>

#include "test_registry.h"

namespace {

// Steps that write their names into a trace; the readiness results and the first frame are
// held until the test completes them.
struct TracedStartup
{
    QStringList trace;
    Completer<void> folders;
    Completer<void> settings;
    Completer<void> frame;
    Completer<void> client;
    Completer<void> notifications;

    Startup::Steps steps()
    {
        Startup::Steps s;
        const auto step = [this](const char *name) {
            return [this, name] { trace << QLatin1String(name); };
        };
        const auto waited = [this](const char *name, Completer<void> &ready) {
            return [this, name, &ready] {
                trace << QLatin1String(name);
                return ready.future();
            };
        };
        s.banner = step("banner");
        s.resolveFolders = waited("folders", folders);
        s.createSettings = waited("settings", settings);
        s.installErrorHandlers = step("errorHandlers");
        s.showWindow = step("window");
        s.firstFrame = waited("frame", frame);
        s.openDatabase = step("database");
        s.createVersion = step("version");
        s.createCorvane = waited("corvane", client);
        s.createNotifications = waited("notifications", notifications);
        s.createBackground = step("background");
        s.crashReporter = step("crashReporter");
        s.cleanLog = step("cleanLog");
        s.showRootView = step("rootView");
        return s;
    }
};

} // namespace

// Start-up brings the services up in their order and waits where the first page needs it.
class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void order()
    {
        Startup::resetFirstFrame();
        TracedStartup s;
        auto run = startTask(Startup::run(s.steps()));
        QCOMPARE(s.trace, (QStringList{"banner", "folders", "settings", "errorHandlers"}));

        // The window waits for the folders and the preferences, in that order.
        s.settings.complete();
        QTest::qWait(20);
        QCOMPARE(s.trace.size(), 4);
        s.folders.complete();
        QTRY_COMPARE(s.trace.size(), 6);
        QCOMPARE(s.trace.mid(4), (QStringList{"window", "frame"}));

        // Nothing else starts before the window's first frame: not the database, the version
        // check or the client with its stored session.
        QTest::qWait(20);
        QCOMPARE(s.trace.size(), 6);
        QVERIFY(!Startup::firstFramePainted());
        s.frame.complete();
        QTRY_COMPARE(s.trace.size(), 12);
        QVERIFY(Startup::firstFramePainted());
        QCOMPARE(s.trace.mid(6), (QStringList{"database", "version", "corvane", "notifications",
                                              "background", "crashReporter"}));

        // The root view waits for the client's start and the notification bookkeeping.
        s.notifications.complete();
        QTest::qWait(20);
        QCOMPARE(s.trace.size(), 12);
        s.client.complete();
        QTRY_VERIFY(run->done);
        QCOMPARE(s.trace.mid(12), (QStringList{"cleanLog", "rootView"}));
    }

    // Work asked for before the first frame (a connection check as the window becomes active)
    // waits for it, in order; asked for afterwards it runs at once.
    void workAfterTheFirstFrame()
    {
        Startup::resetFirstFrame();
        TracedStartup s;
        QStringList done;
        Startup::afterFirstFrame([&done] { done << "early"; });
        auto run = startTask(Startup::run(s.steps()));
        Startup::afterFirstFrame([&done] { done << "second"; });
        s.folders.complete();
        s.settings.complete();
        QTRY_COMPARE(s.trace.size(), 6);
        QVERIFY(done.isEmpty());
        s.frame.complete();
        QTRY_COMPARE(done, (QStringList{"early", "second"}));
        Startup::afterFirstFrame([&done] { done << "late"; });
        QCOMPARE(done.last(), QString("late"));
        s.client.complete();
        s.notifications.complete();
        QTRY_VERIFY(run->done);
        Startup::resetFirstFrame();
    }

    // The folders and the preferences resolve together: a preference store that is ready
    // first is not waited for again.
    void readyResultsDoNotHold()
    {
        TracedStartup s;
        for (Completer<void> *ready :
             {&s.folders, &s.settings, &s.frame, &s.client, &s.notifications})
            ready->complete();
        await(Startup::run(s.steps()));
        QCOMPARE(s.trace.size(), 14);
        QCOMPARE(s.trace.last(), QString("rootView"));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
