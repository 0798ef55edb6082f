/*
 * Provides the desktop's crash reporter, whose calls all fail with the same error, and the
 * process-wide seam through which the reporter in force is read and replaced.
 */
#include "utils/platform/crash_reporter.h"

#include "framework/seam.h"
#include "utils/platform/platform_error.h"

namespace {

// Coroutines, so that the failure reaches the caller where it awaits the answer.
class DesktopCrashReporter : public CrashReporter
{
public:
    QCoro::Task<bool> isCollectionEnabled() override
    {
        // The `co_return` below is never reached, but it makes the function a coroutine; without
        // it the error would leave the call itself instead of waiting in the task for the await.
        throw PlatformError(unavailable);
        co_return false;
    }
    QCoro::Task<> log(QString) override
    {
        throw PlatformError(unavailable);
        co_return;
    }
    QCoro::Task<> recordError(QString, QString, QString) override
    {
        throw PlatformError(unavailable);
        co_return;
    }
    QCoro::Task<> crash() override
    {
        throw PlatformError(unavailable);
        co_return;
    }
    QCoro::Task<> setCollectionEnabled(bool) override
    {
        throw PlatformError(unavailable);
        co_return;
    }
};

Seam<CrashReporter> &crashReporterSeam()
{
    static Seam<CrashReporter> seam([] { return std::make_shared<DesktopCrashReporter>(); });
    return seam;
}

} // namespace

std::shared_ptr<CrashReporter> CrashReporter::instance()
{
    return crashReporterSeam().get();
}

void CrashReporter::setInstance(std::shared_ptr<CrashReporter> reporter)
{
    crashReporterSeam().set(std::move(reporter));
}
