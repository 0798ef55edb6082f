#include "framework/completer.h"
#include "startup.h"
#include "support/test_await.h"

#include <QStringList>
#include <QTest>

#include "test_registry.h"

namespace {

// Steps that write their names into a trace; the four readiness results are held until the
// test completes them.
struct TracedStartup
{
    QStringList trace;
    Completer<void> folders;
    Completer<void> settings;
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
        s.openDatabase = step("database");
        s.createVersion = step("version");
        s.createSettings = waited("settings", settings);
        s.createCorvane = waited("corvane", client);
        s.createNotifications = waited("notifications", notifications);
        s.createBackground = step("background");
        s.crashReporter = step("crashReporter");
        s.cleanLog = step("cleanLog");
        s.installErrorHandlers = step("errorHandlers");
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
        TracedStartup s;
        auto run = startTask(Startup::run(s.steps()));
        QCOMPARE(s.trace, (QStringList{"banner", "folders", "database", "version", "settings"}));

        // The client waits for the folders and the preferences, in that order.
        s.settings.complete();
        QTest::qWait(20);
        QCOMPARE(s.trace.size(), 5);
        s.folders.complete();
        QTRY_COMPARE(s.trace.size(), 9);
        QCOMPARE(s.trace.mid(5),
                 (QStringList{"corvane", "notifications", "background", "crashReporter"}));

        // The root view waits for the client's start and the notification bookkeeping.
        s.notifications.complete();
        QTest::qWait(20);
        QCOMPARE(s.trace.size(), 9);
        s.client.complete();
        QTRY_VERIFY(run->done);
        QCOMPARE(s.trace.mid(9), (QStringList{"cleanLog", "errorHandlers", "rootView"}));
    }

    // The folders and the preferences resolve together: a preference store that is ready
    // first is not waited for again.
    void readyResultsDoNotHold()
    {
        TracedStartup s;
        for (Completer<void> *ready : {&s.folders, &s.settings, &s.client, &s.notifications})
            ready->complete();
        await(Startup::run(s.steps()));
        QCOMPARE(s.trace.size(), 12);
        QCOMPARE(s.trace.last(), QString("rootView"));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
