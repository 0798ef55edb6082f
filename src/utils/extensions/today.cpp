#include "utils/extensions/today.h"

#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/date_time_range_ex.h"

#include <algorithm>
#include <limits>

namespace {

DateTimeRange dayOf(const QDateTime &time)
{
    return {time.date().startOfDay(), DateTimeEx::nextDay(time)};
}

} // namespace

Today::Today(QObject *parent, Clock clock) : QObject(parent), m_clock(std::move(clock))
{
    m_midnight.setSingleShot(true);
    // A coarse timer may fire minutes early over a whole day; the day should turn on time.
    m_midnight.setTimerType(Qt::PreciseTimer);
    connect(&m_midnight, &QTimer::timeout, this, [this] { check(); });
    _today = dayOf(now());
    check();
}

void Today::check(std::optional<QDateTime> time)
{
    const QDateTime at = time ? *time : now();
    m_midnight.stop();
    if (!DateTimeRangeEx::contains(_today, at)) {
        _today = dayOf(at);
        Q_EMIT changed();
    }
    // A timer that fires a little early finds the same day and waits for the rest of it.
    const qint64 left = std::max<qint64>(0, at.msecsTo(_today.end));
    m_midnight.start(int(std::min<qint64>(left, std::numeric_limits<int>::max())));
}

bool Today::isToday(const QDateTime &time) const
{
    return DateTimeRangeEx::contains(_today, time);
}

QDateTime Today::start() const
{
    return _today.start;
}

QDateTime Today::now() const
{
    return m_clock.now();
}
