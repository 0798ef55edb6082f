#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

class QTimer;
class RaisedButton;
class StyledText;

namespace toolbox::timers {

// One row of the "Timers" tool: a button that starts a one-shot timer of `duration`, `repeat`
// times one after the other, and the report of how long each run took and when it ended. The
// timer belongs to the row: it is a child of the row and ends with it, so a run never reports
// to a row that is gone.
class TimerExample : public QWidget
{
    Q_OBJECT
public:
    // `wait` is how long a run really waits: `duration` unless a test shortens it.
    TimerExample(std::chrono::milliseconds duration, int repeat = 1, QWidget *parent = nullptr,
                 std::optional<std::chrono::milliseconds> wait = std::nullopt);

    std::chrono::milliseconds duration() const { return m_duration; }
    int repeat() const { return m_repeat; }
    // "Start a <duration in words> timer", with ", <repeat> times" for two or more.
    QString label() const;
    const QString &status() const { return m_status; }
    bool isRunning() const { return m_timer != nullptr; }
    int runs() const { return m_runs; }

    RaisedButton *startButton() const { return m_start; }

    // The press on "Start": a new chain of runs.
    void start();

private:
    void startTimer();
    void _timerFinish();
    void showState();

    std::chrono::milliseconds m_duration;
    int m_repeat;
    std::chrono::milliseconds m_wait;
    QString m_status = QStringLiteral("Press Time to test");
    QDateTime m_startedAt;
    std::optional<QDateTime> m_endedAt;
    QPointer<QTimer> m_timer;
    int m_runs = 0;
    RaisedButton *m_start;
    StyledText *m_statusText;
};

} // namespace toolbox::timers
