#pragma once

#include <QCoroTask>
#include <QFuture>

#include <functional>

// The client's start: the application-wide services come up in a fixed order, start-up waits
// for the ones the first page needs, and then shows the root view.
//
//  1. the start banner
//  2. the user's folders begin resolving (not waited for yet)
//  3. the local database opens on its worker (the handle exists at once)
//  4. the version check, then the preferences
//  5. wait for the folders, then for the preferences
//  6. the service client (its start restores a stored session), the notification bookkeeping,
//     the background-run record, the crash reporter (none on desktop builds)
//  7. wait for the preferences, the client's start and the notification bookkeeping, in order
//  8. the log clean-up, not waited for
//  9. the handlers of uncaught errors
// 10. the root view
//
// Each step is a function of `Steps`, so the order can be traced with stand-ins.
class Startup
{
public:
    struct Steps
    {
        std::function<void()> banner;
        std::function<QFuture<void>()> resolveFolders;
        std::function<void()> openDatabase;
        std::function<void()> createVersion;
        // Each answers its readiness.
        std::function<QFuture<void>()> createSettings;
        std::function<QFuture<void>()> createCorvane;
        std::function<QFuture<void>()> createNotifications;
        std::function<void()> createBackground;
        std::function<void()> crashReporter;
        std::function<void()> cleanLog;
        std::function<void()> installErrorHandlers;
        std::function<void()> showRootView;
    };

    // The application's own steps; `showRootView` is the caller's.
    static Steps applicationSteps(std::function<void()> showRootView);

    // Runs the steps in their order; completes once the root view is shown.
    static QCoro::Task<> run(Steps steps);
};
