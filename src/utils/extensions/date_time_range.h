#pragma once

#include <QDateTime>

#include <chrono>

// A span of local time from `start` to `end`.
struct DateTimeRange
{
    QDateTime start;
    QDateTime end;

    std::chrono::microseconds duration() const { return end - start; }

    friend bool operator==(const DateTimeRange &, const DateTimeRange &) = default;
};
