/*
 * Turns a length in microseconds into compact or worded text, and clamps negative lengths to zero.
 * `split` breaks the length into whole units, largest first, and both text functions choose from
 * those parts which to show.
 */
#include "utils/extensions/duration_ex.h"

#include <QStringList>

#include <cstdint>

namespace {

constexpr std::int64_t kSecond = 1'000'000; // in microseconds
constexpr std::int64_t kYearSeconds = 31'557'600;
// 30.42 × 86,400 seconds; the year above is 365.25 × 86,400.
constexpr std::int64_t kMonthSeconds = 2'628'288;
constexpr std::int64_t kDaySeconds = 86'400;
constexpr std::int64_t kHourSeconds = 3'600;
constexpr std::int64_t kMinuteSeconds = 60;

// Whole units, each taken off before the next; every part keeps the duration's sign.
struct Parts
{
    std::int64_t years, months, days, hours, minutes, seconds;
};

// 400 days are 34,560,000 seconds: one year leaves 3,002,400, one month leaves 374,112, and that
// is 4 days, 7 hours, 55 minutes and 12 seconds.
Parts split(std::int64_t micros)
{
    Parts p{};
    p.years = micros / (kYearSeconds * kSecond);
    // Division truncates toward zero, so the part below a second is dropped here; `shortText`
    // works it out again from the microseconds.
    std::int64_t rest = micros / kSecond - p.years * kYearSeconds;
    p.months = rest / kMonthSeconds;
    rest -= p.months * kMonthSeconds;
    p.days = rest / kDaySeconds;
    rest -= p.days * kDaySeconds;
    p.hours = rest / kHourSeconds;
    rest -= p.hours * kHourSeconds;
    p.minutes = rest / kMinuteSeconds;
    p.seconds = rest - p.minutes * kMinuteSeconds;
    return p;
}

QString words(std::int64_t count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

namespace DurationEx {

QString shortText(std::chrono::microseconds duration, ShortTextOptions options)
{
    const std::int64_t micros = duration.count();
    const Parts p = split(micros);
    QStringList pieces;
    const auto add = [&](std::int64_t count, const QString &unit) {
        // Zero parts are left out, and so are the parts of a negative duration, which are zero or
        // below.
        if (count > 0)
            pieces << QString::number(count) + unit;
    };
    add(p.years, QStringLiteral("Y"));
    add(p.months, QStringLiteral("M"));
    add(p.days, QStringLiteral("d"));
    if (options.allDay) {
        if (pieces.isEmpty())
            pieces << QStringLiteral("1d");
    } else {
        add(p.hours, QStringLiteral("h"));
        add(p.minutes, QStringLiteral("m"));
        if ((!options.noSeconds || options.precise) && p.seconds >= 0)
            pieces << QString::number(p.seconds) + u's';
    }
    if (options.precise) {
        // Each remainder takes off the next larger whole unit: 1,234,567 µs has 1 second, 234 ms
        // and 567 µs.
        const std::int64_t millis = micros / 1000 - (micros / kSecond) * 1000;
        add(millis, QStringLiteral("ms"));
        add(micros - (micros / 1000) * 1000, QStringLiteral("\u03bcs"));
    }
    // With the default options this is reached by 45 seconds, by zero and by negative durations.
    if (pieces.isEmpty())
        return QStringLiteral("< 1m");
    return pieces.join(u' ');
}

QString longText(std::chrono::microseconds duration, bool noSeconds)
{
    const Parts p = split(duration.count());
    QStringList pieces;
    if (p.years > 0)
        pieces << words(p.years, "year", "years");
    if (p.months > 0)
        pieces << words(p.months, "month", "months");
    if (p.days > 0)
        pieces << words(p.days, "day", "days");
    if (p.hours > 0)
        pieces << words(p.hours, "hour", "hours");
    if (p.minutes > 0)
        pieces << words(p.minutes, "minute", "minutes");
    // Zero seconds are left out here, so five minutes reads "5 minutes" even when seconds are
    // wanted.
    if (!noSeconds && p.seconds > 0)
        pieces << words(p.seconds, "second", "seconds");
    return pieces.join(QLatin1String(", "));
}

std::chrono::microseconds safe(std::chrono::microseconds duration)
{
    return duration < std::chrono::microseconds::zero() ? std::chrono::microseconds::zero()
                                                        : duration;
}

} // namespace DurationEx
