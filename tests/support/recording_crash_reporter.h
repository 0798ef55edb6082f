/*
 * Stands in for the crash reporter in tests by turning each call into a line of text in one shared
 * list, so a test can check the order across different methods.
 */
#pragma once

#include "utils/platform/crash_reporter.h"

#include <QStringList>

// A crash reporter that crashes nothing and records every call in order: "enabled?",
// "log <message>", "record <error> | <reason>", "crash", "collection <on|off>".
class RecordingCrashReporter : public CrashReporter
{
public:
    QStringList calls;
    bool collectionEnabled = false;

    QCoro::Task<bool> isCollectionEnabled() override
    {
        calls.append(QStringLiteral("enabled?"));
        co_return collectionEnabled;
    }
    QCoro::Task<> log(QString message) override
    {
        calls.append(QStringLiteral("log ") + message);
        co_return;
    }
    // The unnamed second argument is left out of the recorded line.
    QCoro::Task<> recordError(QString error, QString, QString reason) override
    {
        calls.append(QStringLiteral("record ") + error + QStringLiteral(" | ") + reason);
        co_return;
    }
    QCoro::Task<> crash() override
    {
        calls.append(QStringLiteral("crash"));
        co_return;
    }
    QCoro::Task<> setCollectionEnabled(bool enabled) override
    {
        calls.append(QStringLiteral("collection ") +
                     (enabled ? QStringLiteral("on") : QStringLiteral("off")));
        // Kept so that a later isCollectionEnabled() answers what was last set; a test may also
        // set the field directly, which records nothing.
        collectionEnabled = enabled;
        co_return;
    }
};
