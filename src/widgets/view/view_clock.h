#pragma once

#include <QDateTime>

#include <functional>

// The time that views show: the local clock, unless a test has put its own clock in. Views that
// show or compare times read `ViewClock::now()` instead of the system clock, so screens can be
// drawn at a fixed moment.
namespace ViewClock {

using Source = std::function<QDateTime()>;

QDateTime now();

// Replaces the clock; an empty source brings the local clock back.
void setSource(Source source);

// Puts a clock in for the life of the object and the earlier one back at its end.
class Override
{
public:
    explicit Override(Source source);
    // A clock standing still at `time`.
    explicit Override(const QDateTime &time);
    ~Override();
    Override(const Override &) = delete;
    Override &operator=(const Override &) = delete;

private:
    Source m_previous;
};

} // namespace ViewClock
