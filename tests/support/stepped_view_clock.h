#pragma once

#include "widgets/view/view_clock.h"

#include <QDateTime>

// A view clock that stands still until the test moves it. Views re-arm their timers from the
// clock, and timers only fire while the test waits, so moving the clock before a wait makes each
// tick see exactly the moment the test chose, however slow the machine is (a clock running at the
// real pace from a moment just before a boundary is passed before the view is even built when the
// machine is busy).
class SteppedViewClock
{
public:
    explicit SteppedViewClock(const QDateTime &start)
        : m_now(start), m_override([this] { return m_now; })
    {}

    void set(const QDateTime &moment) { m_now = moment; }
    QDateTime now() const { return m_now; }

private:
    QDateTime m_now;
    ViewClock::Override m_override;
};
