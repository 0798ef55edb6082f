#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

// The crash-reporting service of a platform that has one: whether crash collection is on, a
// message into the next report, an error recorded with its stack, a crash on request, and the
// collection switched on or off. The desktop build has no reporter: every call fails with
// "No crash reporter on this platform", and nothing ever aborts the process or uploads.
class CrashReporter
{
public:
    static constexpr const char *unavailable = "No crash reporter on this platform";

    virtual ~CrashReporter() = default;

    virtual QCoro::Task<bool> isCollectionEnabled() = 0;
    virtual QCoro::Task<> log(QString message) = 0;
    virtual QCoro::Task<> recordError(QString error, QString stack, QString reason) = 0;
    // Ends the process the way a crash would, so that the next start reports it.
    virtual QCoro::Task<> crash() = 0;
    virtual QCoro::Task<> setCollectionEnabled(bool enabled) = 0;

    // The installed reporter (see framework/seam.h); an empty pointer restores the desktop's.
    static std::shared_ptr<CrashReporter> instance();
    static void setInstance(std::shared_ptr<CrashReporter> reporter);
};
