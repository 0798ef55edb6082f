#pragma once

#include <QCoroTask>
#include <QFuture>

#include <chrono>
#include <functional>

class MainWindow;

// The client's start: the window comes first, empty in the theme of the preferences, and only
// after its first painted frame do the services come up that the first page does not need in
// order to be drawn (the local database, the version check, the service client with its stored
// session, the notification bookkeeping). A start thus looks like an empty window at once.
//
//  1. the start banner
//  2. the user's folders begin resolving (not waited for yet)
//  3. the preferences
//  4. the handlers of uncaught errors
//  5. wait for the folders; the profile is this client's (one client per profile: a start on a
//     profile that a running client holds asks that client to bring its window to the front,
//     and ends here), then wait for the preferences
//  6. the window, shown empty in the theme the preferences name
//  7. wait for the window's first painted frame
//  8. the local database opens on its worker (the handle exists at once)
//  9. the version check
// 10. the service client (its start restores a stored session), the notification bookkeeping,
//     the background-run record, the crash reporter (none on desktop builds)
// 11. wait for the preferences, the client's start and the notification bookkeeping, in order
// 12. the log clean-up, not waited for
// 13. the root view
// 14. wait until the root view's page has been painted and has made its entrance; only then
//     runs the work that was held for it (the connection check, which loads the platform's
//     network information with its libraries and resolves a name), so that work neither
//     delays the first page nor stalls its entrance
//
// Each step is a function of `Steps`, so the order can be traced with stand-ins.
class Startup
{
public:
    // How long start-up waits for a window the platform does not draw.
    static constexpr std::chrono::milliseconds firstFrameLimit{1000};
    // How long the first page takes to make its entrance after its first frame (the sign-in
    // form fades in over as long).
    static constexpr std::chrono::milliseconds entranceTime{500};

    struct Steps
    {
        std::function<void()> banner;
        std::function<QFuture<void>()> resolveFolders;
        // Each answers its readiness.
        std::function<QFuture<void>()> createSettings;
        std::function<void()> installErrorHandlers;
        // Takes the profile for this client; false when another client runs on it (this start
        // then ends, having asked that client for its window).
        std::function<QCoro::Task<bool>()> ownProfile;
        // Empties the caches when the preferences ask for it, before anything reads them.
        std::function<void()> clearCaches;
        std::function<void()> showWindow;
        // Completes after the window's first painted frame.
        std::function<QFuture<void>()> firstFrame;
        std::function<void()> openDatabase;
        std::function<void()> createVersion;
        std::function<QFuture<void>()> createCorvane;
        std::function<QFuture<void>()> createNotifications;
        std::function<void()> createBackground;
        std::function<void()> crashReporter;
        std::function<void()> cleanLog;
        std::function<void()> showRootView;
        // Completes once the root view's page has been painted and has made its entrance.
        std::function<QFuture<void>()> firstPageSettled;
    };

    // The application's own steps for `window`; `showRootView` (the caller's) puts the root view
    // into the window, which is shown by then.
    static Steps applicationSteps(MainWindow &window, std::function<void()> showRootView);

    // Runs the steps in their order; completes once the root view's first page has settled.
    static QCoro::Task<> run(Steps steps);

    // Runs `work` once the first page has settled: at once when it has, else right then, in the
    // order asked. For what the platform may ask early (a connection check when the window
    // becomes active) but the first page must not wait for.
    static void afterFirstPage(std::function<void()> work);
    // Whether the first page has settled (set by `run`; tests set it back).
    static bool firstPageSettled();
    static void resetFirstPage();
};
