#include "startup.h"

#include "corvane_application.h"
#include "database/database.h"
#include "framework/completer.h"
#include "framework/detached.h"
#include "framework/frame_callbacks.h"
#include "framework/log.h"
#include "main_window.h"
#include "utils/connection_status.h"
#include "utils/corvane/background/background.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/notifications.h"
#include "utils/corvane/session/session_services.h"
#include "utils/extensions/string_colors.h"
#include "utils/platform/file_path.h"
#include "utils/platform/profile_lock.h"
#include "utils/settings/settings.h"
#include "utils/version.h"
#include "widgets/theme_manager.h"

#include <QCoroFuture>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

struct FirstPageGate
{
    bool painted = false;
    QList<std::function<void()>> waiting;
};

FirstPageGate &firstPageGate()
{
    static FirstPageGate gate;
    return gate;
}

void openFirstPageGate()
{
    FirstPageGate &gate = firstPageGate();
    gate.painted = true;
    // Work queued by what runs here goes on at once (the gate is open).
    const QList<std::function<void()>> waiting = std::exchange(gate.waiting, {});
    for (const auto &work : waiting)
        work();
}

// `after` past a frame of `shell` painted after now; a window the platform does not draw
// (started minimised, say) must not hold the start back for good.
QFuture<void> afterNextFrame(QPointer<MainWindow> shell,
                             std::chrono::milliseconds after = std::chrono::milliseconds(0))
{
    auto painted = std::make_shared<Completer<void>>();
    if (!shell) {
        painted->complete();
        return painted->future();
    }
    const auto complete = [painted] {
        if (!painted->isCompleted())
            painted->complete();
    };
    FrameCallbacks::instance().addPostFrameCallback(shell.data(), [shell, after, complete] {
        if (after.count() == 0 || !shell)
            complete();
        else
            QTimer::singleShot(after, shell.data(), complete);
    });
    shell->update();
    QTimer::singleShot(Startup::firstFrameLimit + after, shell.data(), [painted] {
        if (!painted->isCompleted())
            painted->complete();
    });
    return painted->future();
}

// The profile for this client, held as long as its window stands; a start on a profile that a
// running client holds asks that client for its window and ends the process.
QCoro::Task<bool> ownProfile(QPointer<MainWindow> shell)
{
    const QString folder = FilePath::supportDirectory();
    // Without its folder the profile holds nothing to keep apart (the database cannot open).
    if (!shell || folder.isEmpty())
        co_return true;
    auto *lock = new ProfileLock(folder, shell.data());
    if (lock->acquire()) {
        QObject::connect(lock, &ProfileLock::raiseAsked, shell.data(), &MainWindow::bringToFront);
        // A quarter of a millisecond the first page need not wait for; a start meanwhile tries
        // again until then.
        Startup::afterFirstPage([lock = QPointer<ProfileLock>(lock)] {
            if (lock)
                lock->listen();
        });
        co_return true;
    }
    const bool raised = co_await lock->askHolderToRaise();
    std::fputs(raised ? "corvane: a client runs on this profile already; its window was brought "
                        "to the front\n"
                      : "corvane: a client runs on this profile already and did not answer\n",
               stdout);
    std::fflush(stdout);
    // Queued: the event loop may not run yet.
    QMetaObject::invokeMethod(
        qApp, [raised] { QCoreApplication::exit(raised ? 0 : 1); }, Qt::QueuedConnection);
    co_return false;
}

} // namespace

void Startup::afterFirstPage(std::function<void()> work)
{
    FirstPageGate &gate = firstPageGate();
    if (gate.painted)
        work();
    else
        gate.waiting.append(std::move(work));
}

bool Startup::firstPageSettled()
{
    return firstPageGate().painted;
}

void Startup::resetFirstPage()
{
    firstPageGate() = {};
}

Startup::Steps Startup::applicationSteps(MainWindow &window, std::function<void()> showRootView)
{
    Steps steps;
    steps.banner = [] {
        Log::note(QString());
        for (const char *line : {"============", "APP Starting", "============"})
            Log::note(StringColors::yellowBold(QLatin1String(line)));
    };
    steps.resolveFolders = [] { return QFuture<void>(FilePath::settled()); };
    steps.createSettings = [] {
        // The preferences sit below the connectivity check and the version; they reach both
        // through what start-up hands them. The check asks the platform's network information
        // and resolves a name: the first page does not wait for that.
        Settings::Dependencies preferences;
        preferences.checkConnection = [] {
            afterFirstPage([] {
                detached(ConnectionStatus::instance().checkConnection(),
                         QStringLiteral("Checking the connection"));
            });
        };
        preferences.runningVersion = [] { return Version::instance().version(); };
        Settings::setSharedDependencies(std::move(preferences));
        return Settings::instance().settled();
    };
    steps.installErrorHandlers = [] { CorvaneApplication::installErrorHandlers(); };
    steps.clearCaches = [] {
        if (!Settings::instance().clearCacheOnStart())
            return;
        const bool cleared = FilePath::clearCacheFolder();
        Log::note(cleared ? QStringLiteral("Cleared the cache at start")
                          : QStringLiteral("The cache could not be cleared completely"));
    };
    QPointer<MainWindow> shell(&window);
    steps.ownProfile = [shell] { return ownProfile(shell); };
    steps.showWindow = [shell] {
        if (!shell)
            return;
        // In the theme the preferences name from the first frame on.
        ThemeManager::instance().attach(&Settings::instance());
        shell->showReady();
    };
    steps.firstFrame = [shell] { return afterNextFrame(shell); };
    steps.openDatabase = [] { Database::initIsolate(); };
    steps.createVersion = [] { Version::instance(); };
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
    steps.showRootView = std::move(showRootView);
    steps.firstPageSettled = [shell] { return afterNextFrame(shell, entranceTime); };
    return steps;
}

QCoro::Task<> Startup::run(Steps steps)
{
    steps.banner();
    const QFuture<void> folders = steps.resolveFolders();
    const QFuture<void> settings = steps.createSettings();
    steps.installErrorHandlers();
    co_await folders;
    if (steps.ownProfile && !co_await steps.ownProfile())
        co_return;
    co_await settings;
    if (steps.clearCaches)
        steps.clearCaches();

    steps.showWindow();
    co_await steps.firstFrame();

    steps.openDatabase();
    steps.createVersion();
    const QFuture<void> client = steps.createCorvane();
    const QFuture<void> notifications = steps.createNotifications();
    steps.createBackground();
    steps.crashReporter();
    co_await settings;
    co_await client;
    co_await notifications;
    steps.cleanLog();
    steps.showRootView();
    co_await steps.firstPageSettled();
    openFirstPageGate();
}
