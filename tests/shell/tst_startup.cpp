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
    Completer<void> pageSettled;
    // Whether the profile is this start's, or another client runs on it.
    bool profileFree = true;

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
        s.ownProfile = [this]() -> QCoro::Task<bool> {
            trace << QStringLiteral("profile");
            co_return profileFree;
        };
        s.clearCaches = step("caches");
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
        s.firstPageSettled = waited("pageSettled", pageSettled);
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
        Startup::resetFirstPage();
        TracedStartup s;
        auto run = startTask(Startup::run(s.steps()));
        QCOMPARE(s.trace, (QStringList{"banner", "folders", "settings", "errorHandlers"}));

        // The window waits for the folders, the profile taken in them, and the preferences, in
        // that order; the caches are emptied (when asked for) before anything reads them.
        s.settings.complete();
        QTest::qWait(20);
        QCOMPARE(s.trace.size(), 4);
        s.folders.complete();
        QTRY_COMPARE(s.trace.size(), 8);
        QCOMPARE(s.trace.mid(4), (QStringList{"profile", "caches", "window", "frame"}));

        // Nothing else starts before the window's first frame: not the database, the version
        // check or the client with its stored session.
        QTest::qWait(20);
        QCOMPARE(s.trace.size(), 8);
        s.frame.complete();
        QTRY_COMPARE(s.trace.size(), 14);
        QCOMPARE(s.trace.mid(8), (QStringList{"database", "version", "corvane", "notifications",
                                              "background", "crashReporter"}));

        // The root view waits for the client's start and the notification bookkeeping.
        s.notifications.complete();
        QTest::qWait(20);
        QCOMPARE(s.trace.size(), 14);
        s.client.complete();
        QTRY_COMPARE(s.trace.size(), 17);
        QCOMPARE(s.trace.mid(14), (QStringList{"cleanLog", "rootView", "pageSettled"}));

        // Start-up ends once the first page has been painted and made its entrance.
        QVERIFY(!Startup::firstPageSettled());
        QVERIFY(!run->done);
        s.pageSettled.complete();
        QTRY_VERIFY(run->done);
        QVERIFY(Startup::firstPageSettled());
        Startup::resetFirstPage();
    }

    // Work asked for before the first page has settled (a connection check as the window
    // becomes active) waits for it, in order, also past the empty window's frame and the root
    // view; asked for afterwards it runs at once.
    void workAfterTheFirstPage()
    {
        Startup::resetFirstPage();
        TracedStartup s;
        QStringList done;
        Startup::afterFirstPage([&done] { done << "early"; });
        auto run = startTask(Startup::run(s.steps()));
        Startup::afterFirstPage([&done] { done << "second"; });
        s.folders.complete();
        s.settings.complete();
        s.frame.complete();
        s.client.complete();
        s.notifications.complete();
        QTRY_COMPARE(s.trace.size(), 17);
        QCOMPARE(s.trace.last(), QString("pageSettled"));
        QVERIFY(done.isEmpty());
        s.pageSettled.complete();
        QTRY_COMPARE(done, (QStringList{"early", "second"}));
        Startup::afterFirstPage([&done] { done << "late"; });
        QCOMPARE(done.last(), QString("late"));
        QTRY_VERIFY(run->done);
        Startup::resetFirstPage();
    }

    // The folders and the preferences resolve together: a preference store that is ready
    // first is not waited for again.
    void readyResultsDoNotHold()
    {
        TracedStartup s;
        for (Completer<void> *ready :
             {&s.folders, &s.settings, &s.frame, &s.client, &s.notifications, &s.pageSettled})
            ready->complete();
        await(Startup::run(s.steps()));
        QCOMPARE(s.trace.size(), 17);
        QCOMPARE(s.trace.last(), QString("pageSettled"));
        Startup::resetFirstPage();
    }

    // A start on a profile that another client runs on ends once it has asked that client for
    // its window: it shows no window and opens neither the database nor the service client.
    void anotherClientOnTheProfileEndsTheStart()
    {
        Startup::resetFirstPage();
        TracedStartup s;
        s.profileFree = false;
        for (Completer<void> *ready :
             {&s.folders, &s.settings, &s.frame, &s.client, &s.notifications, &s.pageSettled})
            ready->complete();
        await(Startup::run(s.steps()));
        QCOMPARE(s.trace,
                 (QStringList{"banner", "folders", "settings", "errorHandlers", "profile"}));
        QVERIFY(!Startup::firstPageSettled());
    }
};

CORVANE_TEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
