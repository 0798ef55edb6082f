#pragma once

#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

// How an alarm fires.
struct AlarmOptions
{
    bool exact = false;              // at its time, not batched with others
    bool allowWhileIdle = false;     // also while the device saves power
    bool wakeup = false;             // wakes the device
    bool rescheduleOnReboot = false; // kept across a restart of the device
};

// The platform's scheduler of alarms that start work while the application is not in the
// foreground. The desktop has none: `schedule` (the client's own background tasks) schedules
// nothing and answers that this worked, so those tasks never run there; the alarm calls the
// toolbox makes (`initialize`, `periodic`, `oneShotAt`, `cancel`) fail at once with
// "Alarms are not available on this platform". A platform with alarms installs its own.
class AlarmScheduler
{
public:
    // The work an alarm starts, on a worker of the platform's; it receives the alarm's id.
    using Task = std::function<QCoro::Task<>(qint64 alarmId)>;

    static constexpr const char *unavailable = "Alarms are not available on this platform";

    virtual ~AlarmScheduler() = default;

    // Schedules the one-minute task and the tasks that reschedule it; `stats` is where the
    // scheduler notes what it did. Answers whether that worked.
    virtual bool schedule(Json &stats) = 0;

    // Readies the scheduler in the process that runs an alarm's task; answers whether it is.
    virtual QCoro::Task<bool> initialize() = 0;
    // An alarm every `period`, first one period from now; scheduling an id already scheduled
    // replaces that alarm. Answers whether it was scheduled.
    virtual QCoro::Task<bool> periodic(std::chrono::milliseconds period, qint64 id, Task task,
                                       AlarmOptions options) = 0;
    // One alarm at `time`, replacing one of the same id.
    virtual QCoro::Task<bool> oneShotAt(QDateTime time, qint64 id, Task task,
                                        AlarmOptions options) = 0;
    virtual QCoro::Task<bool> cancel(qint64 id) = 0;

    // The installed scheduler (see framework/seam.h); an empty pointer restores the desktop's.
    static std::shared_ptr<AlarmScheduler> instance();
    static void setInstance(std::shared_ptr<AlarmScheduler> scheduler);
};
