#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>

// The application being paused, as the pages see it: the window is minimised or closing, or
// the platform reports the application hidden or suspended (not a loss of focus: switching to
// another window leaves an open page as it is). The shell calls `pause()`; the pages connect to
// `paused` and save what is open.
//
// Closing the window waits for the saves that were under way: work that must reach the server
// before the process ends runs through `keep`, and the shell waits for it with `settle`, at most
// for the time it allows.
class AppPause : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds closingWait{3000};

    static AppPause &instance();

    // The shell (and tests): tells every page that the application is paused.
    void pause();

    // Runs `task` without waiting for it (a failure is logged under `what`) and counts it as
    // work in flight until it ends.
    void keep(QCoro::Task<> task, const QString &what);
    int inFlight() const { return m_inFlight; }
    // Completes when no kept work is in flight, or after `limit`, whichever comes first.
    QCoro::Task<> settle(std::chrono::milliseconds limit = closingWait);

    // Tests: no work counted.
    void reset() { m_inFlight = 0; }

Q_SIGNALS:
    void paused();
    // The last kept work ended.
    void settled();

private:
    AppPause() = default;
    QCoro::Task<> run(QCoro::Task<> task, QString what);

    int m_inFlight = 0;
};
