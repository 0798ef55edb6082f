/*
 * Runs the background tasks of the alarm chain and logs their runs as rows. The three entry points
 * differ only in the name they pass on to runNotificationTask(), which initialises the scheduler,
 * has updateTimers() set the one-minute alarms for the next two minutes, and inserts the row. As a
 * one-minute alarm runs the same steps, the chain keeps renewing itself.
 */
#include "pages/toolbox/notifications/notification_tasks.h"

#include "database/data_value.h"
#include "database/database.h"
#include "database/log_entry_options.h"
#include "framework/log.h"
#include "utils/extensions/date_time_ex.h"

#include <QThread>

#include <functional>

namespace toolbox::notifications::NotificationTasks {

namespace {

// The steps every task runs; `name` is the task's ("periodicTask" ...).
QCoro::Task<> runNotificationTask(QString name, qint64 alarmId, TaskEnvironment environment)
{
    const bool hadDatabase = environment.database || Database::hasInstance();
    Log::note(QStringLiteral("** %1 **, %2")
                  .arg(name, hadDatabase ? QStringLiteral("true") : QStringLiteral("false")));
    const QDateTime began = environment.clock.now();
    const auto scheduler =
        environment.scheduler ? environment.scheduler : AlarmScheduler::instance();
    Json data = Json::object();
    data["type"] = toStd(name);
    data["isolateId"] = isolateId();
    data["timerId"] = alarmId;
    try {
        co_await scheduler->initialize();
    } catch (...) {
        // Only noted in the data: the task goes on and tries to set its timers all the same.
        data["init_error"] = toStd(Log::describe(std::current_exception()));
    }

    Database *db = environment.database;
    std::exception_ptr failure;
    try {
        co_await updateTimers(data, began, scheduler);
        if (!db) {
            Database::initInIsolate();
            db = &Database::instance();
        }
        LogEntryOptions row;
        row.data = DataValue(data);
        row.pure = true;
        row.ts = began;
        co_await db->insertLogEntry(logType, std::move(row));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    Log::note(QStringLiteral("_timerFunction: ERROR, ") + Log::describe(failure));
    // The failure may have come before `db` was set. If no database exists at all, the log note
    // above is the only trace.
    if (!db && Database::hasInstance())
        db = &Database::instance();
    if (!db)
        co_return;
    LogEntryOptions row;
    row.data = DataValue(data);
    row.pure = true;
    row.ts = began;
    row.error = DataValue(Log::describe(failure));
    co_await db->insertLogEntry(logType, std::move(row));
}

} // namespace

qint64 minuteAlarmId(const QDateTime &time)
{
    return DateTimeEx::minutesSinceEpoch(time) | minuteAlarmFlag;
}

qint64 isolateId()
{
    // The mask clears the top bit, so the id is never negative.
    return qint64(std::hash<const void *>()(QThread::currentThread()) & 0x7FFFFFFFFFFFFFFF);
}

QCoro::Task<> updateTimers(Json &data, QDateTime now, std::shared_ptr<AlarmScheduler> scheduler)
{
    // For a start at 10:07:30 this sets 10:08 and 10:09. The 10:08 task then sets 10:09 again
    // under the same id, and 10:10, so one missed alarm does not break the chain.
    QDateTime at = DateTimeEx::currentMinute(now).addSecs(60);
    for (int i = 0; i < 2; ++i) {
        const qint64 id = minuteAlarmId(at);
        // Entered before the alarm is set, so the row of a failed run also names the alarm that
        // failed.
        data[toStd(QString::number(id))] =
            Json{{"action", "set"}, {"dt", toStd(DateTimeEx::timeWithSeconds(at))}};
        AlarmOptions options;
        options.exact = true;
        options.allowWhileIdle = true;
        options.wakeup = true;
        options.rescheduleOnReboot = false;
        co_await scheduler->oneShotAt(
            at, id, [](qint64 alarm) { return oneMinuteTask(alarm); }, options);
        at = at.addSecs(60);
    }
}

QCoro::Task<> periodicTask(qint64 alarmId, TaskEnvironment environment)
{
    return runNotificationTask(QStringLiteral("periodicTask"), alarmId, std::move(environment));
}

QCoro::Task<> oneShotRestartTask(qint64 alarmId, TaskEnvironment environment)
{
    return runNotificationTask(QStringLiteral("oneShotRestartTask"), alarmId,
                               std::move(environment));
}

QCoro::Task<> oneMinuteTask(qint64 alarmId, TaskEnvironment environment)
{
    return runNotificationTask(QStringLiteral("oneMinuteTask"), alarmId, std::move(environment));
}

} // namespace toolbox::notifications::NotificationTasks
