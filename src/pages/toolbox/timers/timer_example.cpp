/*
 * Runs single-shot timers one after the other and reports how long each really took. A press calls
 * start, which resets the count and arms the first timer; each timeout measures, adds a line and
 * either arms the next timer or leaves the row idle. The timer pointer is the one sign of a
 * running chain, and the button's handler follows it.
 */
#include "pages/toolbox/timers/timer_example.h"

#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/duration_ex.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/view_clock.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace toolbox::timers {

TimerExample::TimerExample(std::chrono::milliseconds duration, int repeat, QWidget *parent,
                           std::optional<std::chrono::milliseconds> wait)
    : QWidget(parent), m_duration(duration), m_repeat(repeat), m_wait(wait.value_or(duration))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    auto *title = new StyledText(label());
    title->setObjectName(QStringLiteral("timerLabel"));
    title->setRole(TextRole::bodyLarge);
    title->setWordWrap(true);
    line->addWidget(title, 1);
    m_start = button(QStringLiteral("Start"));
    m_start->setAccessibleDescription(label());
    line->addWidget(m_start);
    column->addLayout(line);
    m_statusText = new StyledText;
    m_statusText->setObjectName(QStringLiteral("timerStatus"));
    m_statusText->setWordWrap(true);
    m_statusText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_statusText);
    showState();
}

QString TimerExample::label() const
{
    QString text =
        QStringLiteral("Start a ") + DurationEx::longText(m_duration) + QStringLiteral(" timer");
    if (m_repeat >= 2)
        text += QStringLiteral(", %1 times").arg(m_repeat);
    return text;
}

void TimerExample::start()
{
    // A call during a chain is ignored, so the count and start time of the current run stay
    // intact.
    if (m_timer)
        return;
    m_status = QStringLiteral("Timer Active");
    m_runs = 0;
    startTimer();
    showState();
}

void TimerExample::startTimer()
{
    m_startedAt = ViewClock::now();
    // A child of the row: deleted with it, so its end never reaches a row that is gone.
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    // Qt's default coarse timer may be off by 5 percent, 1.5 s on a 30 s run, which would blur the
    // measurement.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &TimerExample::_timerFinish);
    timer->start(m_wait);
    m_timer = timer;
}

void TimerExample::_timerFinish()
{
    // Deferred, because this slot runs inside the timer's own timeout signal.
    if (m_timer)
        m_timer->deleteLater();
    // Cleared by hand: the QPointer stays set until the deferred deletion, and showState would
    // still see a run.
    m_timer = nullptr;
    ++m_runs;
    const QDateTime ended = ViewClock::now();
    m_endedAt = ended;
    // The first result replaces "Timer Active", later ones go below it: 5 s three times ends with
    // three lines.
    if (m_runs == 1)
        m_status.clear();
    else
        m_status += QLatin1Char('\n');
    m_status += QStringLiteral("Timer took ") +
                DurationEx::longText(std::chrono::milliseconds(m_startedAt.msecsTo(ended))) +
                QStringLiteral(", Ended at ") + DateTimeEx::exTime(ended);
    // With a repeat of 3, runs 1 and 2 arm another timer and run 3 does not. This comes before
    // showState, so the button stays without a handler between runs.
    if (m_runs < m_repeat)
        startTimer();
    showState();
}

void TimerExample::showState()
{
    m_statusText->setText(m_status);
    if (m_timer)
        m_start->setOnPressed({});
    else
        m_start->setOnPressed([this] { start(); });
}

} // namespace toolbox::timers
