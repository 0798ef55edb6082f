#pragma once

#include "framework/clock.h"
#include "utils/extensions/json.h"
#include "utils/platform/alarm_scheduler.h"

#include <QCoroTask>
#include <QDateTime>

#include <memory>

class Database;

namespace toolbox::notifications {

// The alarms of the notification tool's "Timer Test": a periodic alarm every 15 minutes, a
// one-shot alarm a minute after switching on, and one-shot alarms at whole minutes, each
// minute's task scheduling the next two. Every task writes a "t_Notification" log row that
// says which task ran, on which thread, for which alarm and what it scheduled.
namespace NotificationTasks {

inline constexpr qint64 periodicAlarmId = 0x7FFF0001;
inline constexpr qint64 restartAlarmId = 0x7FFF0002;
// Set in the id of a minute alarm, beside the minutes since the epoch of its time.
inline constexpr qint64 minuteAlarmFlag = 0x40000000;
inline constexpr std::chrono::milliseconds periodicPeriod{900000};
inline constexpr std::chrono::seconds restartDelay{60};
inline const QString logType = QStringLiteral("t_Notification");

// The id of the minute alarm at `time`: its minutes since the epoch, or'ed with the flag.
qint64 minuteAlarmId(const QDateTime &time);

// A number of the running thread, telling the workers that run tasks apart.
qint64 isolateId();

// What a task reaches; every member has a working default: the local clock, the installed
// scheduler, and the shared database of the running thread (opened for the task when none).
struct TaskEnvironment
{
    Clock clock;
    std::shared_ptr<AlarmScheduler> scheduler;
    Database *database = nullptr;
};

// Schedules the minute alarms of the next two whole minutes after `now` and records each in
// `data` under its id as decimal text: {"action": "set", "dt": "10:31:00 am"}. Fails with the
// scheduler's failure.
QCoro::Task<> updateTimers(Json &data, QDateTime now, std::shared_ptr<AlarmScheduler> scheduler);

// The tasks the alarms start, each taking the alarm's id. They never fail: a scheduler that
// cannot be readied is recorded under "init_error", and a failure to schedule or write is
// noted and written as the row's error.
QCoro::Task<> periodicTask(qint64 alarmId, TaskEnvironment environment = {});
QCoro::Task<> oneShotRestartTask(qint64 alarmId, TaskEnvironment environment = {});
QCoro::Task<> oneMinuteTask(qint64 alarmId, TaskEnvironment environment = {});

} // namespace NotificationTasks

} // namespace toolbox::notifications
