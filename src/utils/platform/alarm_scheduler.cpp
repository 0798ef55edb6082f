#include "utils/platform/alarm_scheduler.h"

#include "framework/seam.h"

namespace {

class DesktopAlarmScheduler : public AlarmScheduler
{
public:
    bool schedule(Json &) override { return true; }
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
