#include "widgets/general/time/from_time_short.h"

#include "utils/extensions/date_time_ex.h"
#include "widgets/view/view_clock.h"

#include <algorithm>
#include <limits>

FromTimeShort::FromTimeShort(const QDateTime &dateTime, TextStyle style, QWidget *parent)
    : StyledText({}, std::move(style), parent), m_dateTime(dateTime)
{
    m_timer.setSingleShot(true);
    // A coarse timer may fire a little early, before the boundary, and show the old text again.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        arm();
        update();
    });
    update();
    arm();
}

void FromTimeShort::setDateTime(const QDateTime &dateTime)
{
    if (dateTime == m_dateTime)
        return;
    m_dateTime = dateTime;
    update();
    arm();
}

void FromTimeShort::update()
{
    setText(DateTimeEx::shortRelative(m_dateTime, ViewClock::now()));
    setToolTip(DateTimeEx::fullDate(m_dateTime) + QLatin1Char(' ') +
               DateTimeEx::fullTime(m_dateTime));
}

void FromTimeShort::arm()
{
    const auto delay = DateTimeEx::nextFromTime(m_dateTime, ViewClock::now());
    // Rounded up, so that the redraw never lands before the boundary.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(delay).count();
    m_timer.start(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
}
