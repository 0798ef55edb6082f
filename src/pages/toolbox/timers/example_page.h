#pragma once

#include <QList>
#include <QWidget>

#include <chrono>
#include <functional>

class SettingsPageFrame;

namespace toolbox::timers {

class TimerExample;

// Registers the tool "Timers" (route "timers").
void init();

// The "Timers" tool: how long one-shot timers of the event loop take, in six rows of 5 s,
// 30 s, 60 s and 300 s once, 5 s three times and 60 s ten times.
class ExamplePage : public QWidget
{
    Q_OBJECT
public:
    // How long a row's timer of a duration really waits: the duration itself unless a test
    // shortens it.
    using Wait = std::function<std::chrono::milliseconds(std::chrono::milliseconds)>;

    explicit ExamplePage(QWidget *parent = nullptr, Wait wait = {});

    const QList<TimerExample *> &rows() const { return m_rows; }
    SettingsPageFrame *frame() const { return m_frame; }

private:
    QList<TimerExample *> m_rows;
    SettingsPageFrame *m_frame;
};

} // namespace toolbox::timers
