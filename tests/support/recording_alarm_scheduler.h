#pragma once

#include "utils/platform/alarm_scheduler.h"
#include "utils/platform/platform_error.h"

#include <QHash>
#include <QStringList>

#include <optional>

// An alarm scheduler that schedules nothing and records every call in order, as text:
// "initialize", "periodic <id> every <ms> ms [options]", "oneShot <id> at <hh:mm:ss>
// [options]", "cancel <id>", with the options that are set among "exact", "idle", "wakeup" and
// "reboot". With `failWith` every alarm call (after being recorded) fails with that text;
// with `initializeFails` only `initialize` does.
class RecordingAlarmScheduler : public AlarmScheduler
{
public:
    QStringList calls;
    QHash<qint64, Task> tasks;
    std::optional<QString> failWith;
    bool initializeFails = false;

    bool schedule(Json &) override { return true; }

    QCoro::Task<bool> initialize() override
    {
        calls.append(QStringLiteral("initialize"));
        if (initializeFails)
            throw PlatformError("The scheduler could not start");
        failIfAsked();
        co_return true;
    }
    QCoro::Task<bool> periodic(std::chrono::milliseconds period, qint64 id, Task task,
                               AlarmOptions options) override
    {
        calls.append(QStringLiteral("periodic %1 every %2 ms%3")
                         .arg(id)
                         .arg(period.count())
                         .arg(optionText(options)));
        failIfAsked();
        tasks.insert(id, std::move(task));
        co_return true;
    }
    QCoro::Task<bool> oneShotAt(QDateTime time, qint64 id, Task task, AlarmOptions options) override
    {
        calls.append(QStringLiteral("oneShot %1 at %2%3")
                         .arg(id)
                         .arg(time.toString(QStringLiteral("HH:mm:ss")), optionText(options)));
        failIfAsked();
        tasks.insert(id, std::move(task));
        co_return true;
    }
    QCoro::Task<bool> cancel(qint64 id) override
    {
        calls.append(QStringLiteral("cancel %1").arg(id));
        failIfAsked();
        tasks.remove(id);
        co_return true;
    }

    static QString optionText(const AlarmOptions &options)
    {
        QString text;
        if (options.exact)
            text += QStringLiteral(" exact");
        if (options.allowWhileIdle)
            text += QStringLiteral(" idle");
        if (options.wakeup)
            text += QStringLiteral(" wakeup");
        if (options.rescheduleOnReboot)
            text += QStringLiteral(" reboot");
        return text;
    }

private:
    void failIfAsked() const
    {
        if (failWith)
            throw PlatformError(failWith->toStdString());
    }
};
