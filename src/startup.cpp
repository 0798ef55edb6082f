#include "startup.h"

#include "corvane_application.h"
#include "database/database.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "utils/connection_status.h"
#include "utils/corvane/background/background.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/notifications.h"
#include "utils/corvane/session/session_services.h"
#include "utils/extensions/string_colors.h"
#include "utils/platform/file_path.h"
#include "utils/settings/settings.h"
#include "utils/version.h"

#include <QCoroFuture>

Startup::Steps Startup::applicationSteps(std::function<void()> showRootView)
{
    Steps steps;
    steps.banner = [] {
        Log::note(QString());
        for (const char *line : {"============", "APP Starting", "============"})
            Log::note(StringColors::yellowBold(QLatin1String(line)));
    };
    steps.resolveFolders = [] { return QFuture<void>(FilePath::settled()); };
    steps.openDatabase = [] { Database::initIsolate(); };
    steps.createVersion = [] { Version::instance(); };
    steps.createSettings = [] {
        // The preferences sit below the connectivity check and the version; they reach both
        // through what start-up hands them.
        Settings::Dependencies preferences;
        preferences.checkConnection = [] {
            detached(ConnectionStatus::instance().checkConnection(),
                     QStringLiteral("Checking the connection"));
        };
        preferences.runningVersion = [] { return Version::instance().version(); };
        Settings::setSharedDependencies(std::move(preferences));
        return Settings::instance().settled();
    };
    steps.createCorvane = [] {
        // The client knows no session service itself: they join it before it is made.
        SessionServices::registerAll();
        return Corvane::instance().started();
    };
    steps.createNotifications = [] { return Notifications::instance()->settled(); };
    // Made here so its start time is the process's; desktop builds schedule no background run.
    steps.createBackground = [] { Background::instance(); };
    // Desktop builds have no crash reporter.
    steps.crashReporter = [] {};
    steps.cleanLog = [] {
        detached(Database::instance().cleanLog(), QStringLiteral("Cleaning the log"));
    };
    steps.installErrorHandlers = [] { CorvaneApplication::installErrorHandlers(); };
    steps.showRootView = std::move(showRootView);
    return steps;
}

QCoro::Task<> Startup::run(Steps steps)
{
    steps.banner();
    const QFuture<void> folders = steps.resolveFolders();
    steps.openDatabase();
    steps.createVersion();
    const QFuture<void> settings = steps.createSettings();
    co_await folders;
    co_await settings;
    const QFuture<void> client = steps.createCorvane();
    const QFuture<void> notifications = steps.createNotifications();
    steps.createBackground();
    steps.crashReporter();
    co_await settings;
    co_await client;
    co_await notifications;
    steps.cleanLog();
    steps.installErrorHandlers();
    steps.showRootView();
}
