#pragma once

#include "utils/platform/in_app_update.h"
#include "utils/platform/platform_error.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QStringList>

#include <memory>
#include <optional>

// An in-app update service whose answers a test sets: `info` answers a check (or `checkFails`
// fails it with that text), and each update step succeeds unless its failure text is set.
// A check waits while `holdCheck` is set, until `releaseCheck`. Calls are recorded in order:
// "fromStore?", "check", "immediate", "startFlexible", "completeFlexible".
class RecordingInAppUpdate : public InAppUpdate
{
public:
    QStringList calls;
    bool fromStore = true;
    AppUpdateInfo info;
    std::optional<QString> checkFails;
    std::optional<QString> immediateFails;
    std::optional<QString> startFails;
    std::optional<QString> completeFails;
    bool holdCheck = false;

    void releaseCheck()
    {
        if (m_held) {
            m_held->finish();
            m_held.reset();
        }
    }

    QCoro::Task<bool> installedFromStore() override
    {
        calls.append(QStringLiteral("fromStore?"));
        co_return fromStore;
    }
    QCoro::Task<AppUpdateInfo> checkForUpdate() override
    {
        calls.append(QStringLiteral("check"));
        if (holdCheck) {
            m_held = std::make_shared<QPromise<void>>();
            m_held->start();
            co_await m_held->future();
        }
        if (checkFails)
            throw PlatformError(checkFails->toStdString());
        co_return info;
    }
    QCoro::Task<> performImmediateUpdate() override { return step("immediate", immediateFails); }
    QCoro::Task<> startFlexibleUpdate() override { return step("startFlexible", startFails); }
    QCoro::Task<> completeFlexibleUpdate() override
    {
        return step("completeFlexible", completeFails);
    }

private:
    QCoro::Task<> step(const char *name, std::optional<QString> fails)
    {
        calls.append(QString::fromLatin1(name));
        if (fails)
            throw PlatformError(fails->toStdString());
        co_return;
    }

    std::shared_ptr<QPromise<void>> m_held;
};
