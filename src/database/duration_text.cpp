/*
 * Turns a duration in microseconds into text, either compact down to microseconds or in words down
 * to seconds. Both forms share `split`, which takes out the largest unit first and passes the
 * remainder down.
 */
#include "database/duration_text.h"

#include <QStringList>

namespace {

struct Units
{
    qint64 years, months, days, hours, minutes, seconds;
};

Units split(qint64 us)
{
    Units u{};
    // A year is 31557600 s (365.25 days) and a month 2628288 s (30.42 days), so neither follows
    // the calendar. 90061 s splits into 1 day, 1 hour, 1 minute and 1 second.
    u.years = us / 31557600000000LL;
    const qint64 s = us / 1000000 - u.years * 31557600;
    u.months = s / 2628288;
    const qint64 r = s % 2628288;
    u.days = r / 86400;
    qint64 t = r % 86400;
    u.hours = t / 3600;
    t %= 3600;
    u.minutes = t / 60;
    u.seconds = t % 60;
    return u;
}

} // namespace

QString DurationText::precise(std::chrono::microseconds d)
{
    const qint64 us = d.count();
    const Units u = split(us);
    QStringList pieces;
    if (u.years > 0)
        pieces << QStringLiteral("%1Y").arg(u.years);
    if (u.months > 0)
        pieces << QStringLiteral("%1M").arg(u.months);
    if (u.days > 0)
        pieces << QStringLiteral("%1d").arg(u.days);
    if (u.hours > 0)
        pieces << QStringLiteral("%1h").arg(u.hours);
    if (u.minutes > 0)
        pieces << QStringLiteral("%1m").arg(u.minutes);
    // Zero seconds are shown too: 60 s gives "1m 0s".
    if (u.seconds >= 0)
        pieces << QStringLiteral("%1s").arg(u.seconds);
    // Keeps only the part below a second: 1234567 μs gives 1234 - 1000 = 234 ms, and 567 μs below.
    const qint64 ms = us / 1000 - (us / 1000000) * 1000;
    if (ms > 0)
        pieces << QStringLiteral("%1ms").arg(ms);
    const qint64 micro = us - (us / 1000) * 1000;
    if (micro > 0)
        pieces << QStringLiteral("%1μs").arg(micro);
    return pieces.isEmpty() ? QStringLiteral("< 1m") : pieces.join(QLatin1Char(' '));
}

// Zero units are left out and fractions dropped, so 61.5 s gives "1 minute, 1 second" and half a
// second an empty string.
QString DurationText::longWithSeconds(std::chrono::microseconds d)
{
    const Units u = split(d.count());
    QStringList pieces;
    auto add = [&](qint64 n, const char *one, const char *many) {
        if (n > 0)
            pieces << QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    add(u.years, "year", "years");
    add(u.months, "month", "months");
    add(u.days, "day", "days");
    add(u.hours, "hour", "hours");
    add(u.minutes, "minute", "minutes");
    add(u.seconds, "second", "seconds");
    return pieces.join(QStringLiteral(", "));
}
