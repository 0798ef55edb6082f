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
#include "utils/settings/settings.h"
#include "utils/version.h"
#include "widgets/theme_manager.h"

#include <QCoroFuture>
#include <QTimer>

#include <memory>

namespace {

struct FirstFrameGate
{
    bool painted = false;
    QList<std::function<void()>> waiting;
};

FirstFrameGate &firstFrameGate()
{
    static FirstFrameGate gate;
    return gate;
}

void openFirstFrameGate()
{
    FirstFrameGate &gate = firstFrameGate();
    gate.painted = true;
    // Work queued by what runs here goes on at once (the gate is open).
    const QList<std::function<void()>> waiting = std::exchange(gate.waiting, {});
    for (const auto &work : waiting)
        work();
}

} // namespace

void Startup::afterFirstFrame(std::function<void()> work)
{
    FirstFrameGate &gate = firstFrameGate();
    if (gate.painted)
        work();
    else
        gate.waiting.append(std::move(work));
}

bool Startup::firstFramePainted()
{
    return firstFrameGate().painted;
}

void Startup::resetFirstFrame()
{
    firstFrameGate() = {};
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
        // and resolves a name: the window's first frame does not wait for that.
        Settings::Dependencies preferences;
        preferences.checkConnection = [] {
            afterFirstFrame([] {
                detached(ConnectionStatus::instance().checkConnection(),
                         QStringLiteral("Checking the connection"));
            });
        };
        preferences.runningVersion = [] { return Version::instance().version(); };
        Settings::setSharedDependencies(std::move(preferences));
        return Settings::instance().settled();
    };
    steps.installErrorHandlers = [] { CorvaneApplication::installErrorHandlers(); };
    QPointer<MainWindow> shell(&window);
    steps.showWindow = [shell] {
        if (!shell)
            return;
        // In the theme the preferences name from the first frame on.
        ThemeManager::instance().attach(&Settings::instance());
        shell->showReady();
    };
    steps.firstFrame = [shell] {
        auto painted = std::make_shared<Completer<void>>();
        if (!shell) {
            painted->complete();
            return painted->future();
        }
        FrameCallbacks::instance().addPostFrameCallback(shell.data(), [painted] {
            if (!painted->isCompleted())
                painted->complete();
        });
        shell->update();
        // A window the platform does not draw (started minimised, say) must not hold the
        // start back for good.
        QTimer::singleShot(firstFrameLimit, shell.data(), [painted] {
            if (!painted->isCompleted())
                painted->complete();
        });
        return painted->future();
    };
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
    return steps;
}

QCoro::Task<> Startup::run(Steps steps)
{
    steps.banner();
    const QFuture<void> folders = steps.resolveFolders();
    const QFuture<void> settings = steps.createSettings();
    steps.installErrorHandlers();
    co_await folders;
    co_await settings;

    steps.showWindow();
    co_await steps.firstFrame();
    openFirstFrameGate();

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
}
