#pragma once

#include <QString>

#include <chrono>

// Texts of durations. The units are whole seconds and do not divide one another evenly:
// a year is 365.25 days and a month 30.42 days, so twelve months fall short of a year.
namespace DurationEx {

struct ShortTextOptions
{
    bool allDay = false;   // days only; a duration under a day counts as "1d"
    bool noSeconds = true; // leave the seconds out (unless `precise`)
    bool precise = false;  // add the seconds, milliseconds and microseconds
};

// Compact text such as "1Y 1M 4d 7h 55m"; "< 1m" when nothing is left to show.
QString shortText(std::chrono::microseconds duration, ShortTextOptions options = {});

// The duration in words, such as "1 day, 2 hours, 1 minute"; the empty text when nothing is
// left to show. Without seconds unless `noSeconds` is false.
QString longText(std::chrono::microseconds duration, bool noSeconds = true);

// The duration, or zero when it is negative (for timer delays).
std::chrono::microseconds safe(std::chrono::microseconds duration);

} // namespace DurationEx
