/*
 * Supplies the default scheduler for a platform without alarms: schedule reports success and does
 * nothing, while the awaited calls fail with PlatformError. The static accessors share one Seam,
 * created on first use, whose factory makes this default.
 */
#include "utils/platform/alarm_scheduler.h"

#include "framework/seam.h"
#include "utils/platform/platform_error.h"

namespace {

class DesktopAlarmScheduler : public AlarmScheduler
{
public:
    bool schedule(Json &) override { return true; }

    // Coroutines, so that the failure reaches the caller where it awaits the answer.
    QCoro::Task<bool> initialize() override
    {
        // The co_return below is never reached but makes this function a coroutine; without it the
        // exception would leave at the call, not at the await.
        throw PlatformError(unavailable);
        co_return false;
    }
    QCoro::Task<bool> periodic(std::chrono::milliseconds, qint64, Task, AlarmOptions) override
    {
        throw PlatformError(unavailable);
        co_return false;
    }
    QCoro::Task<bool> oneShotAt(QDateTime, qint64, Task, AlarmOptions) override
    {
        throw PlatformError(unavailable);
        co_return false;
    }
    QCoro::Task<bool> cancel(qint64) override
    {
        throw PlatformError(unavailable);
        co_return false;
    }
};

Seam<AlarmScheduler> &alarmSchedulerSeam()
{
    static Seam<AlarmScheduler> seam([] { return std::make_shared<DesktopAlarmScheduler>(); });
    return seam;
}

} // namespace

std::shared_ptr<AlarmScheduler> AlarmScheduler::instance()
{
    return alarmSchedulerSeam().get();
}

void AlarmScheduler::setInstance(std::shared_ptr<AlarmScheduler> scheduler)
{
    alarmSchedulerSeam().set(std::move(scheduler));
}
