// The texts of DateTimeEx: fixed en_US formatters created once, and one formatter per other
// pattern kept for the life of the process (creating one is costly).
#include "utils/extensions/date_time_ex.h"

#include "utils/extensions/date_format_prefs.h"
#include "utils/extensions/icu_date_format.h"

#include <unordered_map>

#include <memory>

namespace {

using Formatter = std::unique_ptr<IcuDateFormat>;

// The fixed formats of the texts below ("E" is a named skeleton, the others patterns).
const QString dayPattern = QStringLiteral("yyyy-MM-dd");
// "dd" pads the day to two digits ("Jan 05, 2021"), unlike the "MMMd" skeleton used for short
// dates.
const QString abbrDatePattern = QStringLiteral("MMM dd, yyyy");
const QString dayOfWeekSkeleton = QStringLiteral("E");
const QString shortTimePattern = QStringLiteral("h:mm a");
const QString shortTime24Pattern = QStringLiteral("H:mm");
const QString exTimePattern = QStringLiteral("h:mm:ss a");
// "hh" pads a 12-hour clock, so 15:04:05 ends as "03:04:05 pm" once `dateTime` has lowered the
// case.
const QString dateTimePattern = QStringLiteral("yyyy-MM-dd hh:mm:ss a");

// Formatters are made on first use and shared after.
const IcuDateFormat &cached(const QString &pattern)
{
    // Keyed by the pattern text and never emptied, so a returned reference stays valid for the
    // life of the process. The map has no lock: callers must stay on one thread.
    static std::unordered_map<QString, Formatter> _cache;
    auto it = _cache.find(pattern);
    if (it == _cache.end()) {
        // A skeleton names the fields and leaves their order and punctuation to the locale, while
        // a pattern is followed literally, so the kind must be settled before the formatter is
        // made.
        Formatter f = IcuDateFormat::isSkeleton(pattern) ? IcuDateFormat::fromSkeleton(pattern)
                                                         : IcuDateFormat::fromPattern(pattern);
        it = _cache.emplace(pattern, std::move(f)).first;
    }
    return *it->second;
}

QString replaceFirst(QString text, QLatin1String what, QLatin1String with)
{
    // The match is case-sensitive; a text without `what` comes back unchanged.
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
    return text;
}

// Lowers just the first "AM" and the first "PM" and leaves the case of everything else, where
// `toLower` would change the whole text.
QString amPmLower(QString text)
{
    text = replaceFirst(std::move(text), QLatin1String("AM"), QLatin1String("am"));
    return replaceFirst(std::move(text), QLatin1String("PM"), QLatin1String("pm"));
}

// Calendar days from the date of `now` to the date of `time`.
qint64 daysFromNow(const QDateTime &time, const QDateTime &now)
{
    return now.date().daysTo(time.date());
}

// The year is shown only when it differs from that of `now`: seen from 2024, 5 March 2024 is "Mar
// 5" and 5 March 2023 is "Mar 5, 2023".
QString monthDay(const QDateTime &time, const QDateTime &now)
{
    return DateTimeEx::format(time, time.date().year() == now.date().year()
                                        ? QStringLiteral("MMMd")
                                        : QStringLiteral("yMMMd"));
}

} // namespace

namespace DateTimeEx {

QString dayId(const QDateTime &time)
{
    return cached(dayPattern).format(time);
}

QString format(const QDateTime &time, const QString &pattern)
{
    return cached(pattern).format(time);
}

QString shortTime(const QDateTime &time)
{
    const bool h24 = DateFormatPrefs::h24();
    // The verbose form leaves the hour and minute layout to a formatter; the compact form below is
    // put together by hand.
    if (DateFormatPrefs::showVerboseTime())
        return h24 ? cached(shortTime24Pattern).format(time)
                   : cached(shortTimePattern).format(time).toLower();

    const int hour = time.time().hour();
    const int minute = time.time().minute();
    int shownHour = hour;
    // Hour 0 is shown as 12 and 13 to 23 as 1 to 11; 12 itself stays.
    if (!h24) {
        if (shownHour == 0)
            shownHour = 12;
        else if (shownHour > 12)
            shownHour -= 12;
    }
    QString text = QString::number(shownHour);
    // A full hour drops its minutes: 9:00 gives "9a", or "9" with 24-hour times, while 9:05 gives
    // "9:05a".
    if (minute != 0)
        text += QLatin1Char(':') + QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
    // Tests the original hour, since `shownHour` is 12 both at midnight ("12a") and at noon
    // ("12p").
    if (!h24)
        text += hour < 12 ? QLatin1Char('a') : QLatin1Char('p');
    return text;
}

QString fullTime(const QDateTime &time)
{
    // Stays 12-hour whatever the preferences say; `shortTime` is the one that follows them.
    return amPmLower(format(time, QStringLiteral("h:mm a")));
}

QString timeWithSeconds(const QDateTime &time)
{
    return amPmLower(format(time, QStringLiteral("h:mm:ss a")));
}

QString exTime(const QDateTime &time)
{
    return cached(exTimePattern).format(time).toLower();
}

QString dateTime(const QDateTime &time)
{
    return cached(dateTimePattern).format(time).toLower();
}

QString fullDate(const QDateTime &time)
{
    // The same pattern text as `dayPattern`, so this shares the cached formatter of `dayId`.
    return format(time, QStringLiteral("yyyy-MM-dd"));
}

QString abbrDate(const QDateTime &time)
{
    return cached(abbrDatePattern).format(time);
}

QString weekdayString(const QDateTime &time)
{
    return cached(dayOfWeekSkeleton).format(time);
}

namespace {

// "Today", "Yesterday" or "Tomorrow" for a day that many days from today.
std::optional<QString> nearDayName(qint64 days)
{
    if (days == 0)
        return QStringLiteral("Today");
    if (days == -1)
        return QStringLiteral("Yesterday");
    if (days == 1)
        return QStringLiteral("Tomorrow");
    return std::nullopt;
}

} // namespace

QString shortDate(const QDateTime &time, const QDateTime &now)
{
    const qint64 n = daysFromNow(time, now);
    if (const auto name = nearDayName(n))
        return *name;
    // The weekday windows stop at six days either way, because seven days off is today's own
    // weekday again. On a Wednesday, two days back is "Last Mon" and two days ahead is "Fri".
    if (n >= -6 && n <= -2)
        return QStringLiteral("Last ") + format(time, QStringLiteral("E"));
    if (n >= 2 && n <= 6)
        return format(time, QStringLiteral("E"));
    return monthDay(time, now);
}

QString mediumDate(const QDateTime &time, const QDateTime &now)
{
    const qint64 n = daysFromNow(time, now);
    // Differs from `shortDate` only for two to six days back, where the date is added: on
    // Wednesday 10 January 2024, the Monday before is "Last Mon, Jan 8".
    if (n >= -6 && n <= -2)
        return QStringLiteral("Last ") + format(time, QStringLiteral("E")) + QStringLiteral(", ") +
               monthDay(time, now);
    return shortDate(time, now);
}

QString agendaDay(const QDateTime &time, const QDateTime &now)
{
    const qint64 n = daysFromNow(time, now);
    if (const auto name = nearDayName(n))
        return *name;
    if (n >= -6 && n <= -2)
        return QStringLiteral("Last ") + weekdayString(time);
    // Counts calendar days, so exactly a week back gives "7 days ago" however far into the day
    // either time is.
    if (n <= -7)
        return QString::number(-n) + QStringLiteral(" days ago");
    // The branches above have taken everything below 2, so this covers 2 to 6 days ahead; later
    // days get weekday and date.
    if (n <= 6)
        return weekdayString(time);
    return shortWeekDate(time, now);
}

QString shortWeekDate(const QDateTime &time, const QDateTime &now)
{
    return format(time, time.date().year() == now.date().year() ? QStringLiteral("MMMEd")
                                                                : QStringLiteral("yMMMEd"));
}

QString shortRelative(const QDateTime &time, const QDateTime &now)
{
    // Minutes and hours come from real elapsed time, the later day names from calendar dates. A
    // time equal to `now` or in the future reads "now".
    const qint64 age = now.toMSecsSinceEpoch() - time.toMSecsSinceEpoch();
    if (age <= 0)
        return QStringLiteral("now");
    // Rounds down: under a minute is "0m", and 59 minutes 59 seconds is "59m".
    if (age < 3'600'000)
        return QString::number(age / 60'000) + QLatin1Char('m');
    // Hours are used only within the local day of `now`. At 00:30, a time 45 minutes old is still
    // "45m", but one 90 minutes old falls on the day before and reads "Yesterday".
    if (time.date() >= now.date()) // at or after local midnight of now
        return QString::number(age / 3'600'000) + QLatin1Char('h');
    return shortDate(time, now);
}

QString date(const QDateTime &time, bool allDay, bool isLong, const QDateTime &now)
{
    // The long form returns before `allDay` and `now` are looked at, so it has a year in every
    // case and no suffix.
    if (isLong)
        return format(time, QStringLiteral("yMMMEd"));
    QString text = shortDate(time, now);
    if (allDay)
        text += QStringLiteral(", all day");
    return text;
}

const QStringList &abbrMonths()
{
    // Read once on the first call; later calls hand out a reference to the same list.
    static const QStringList names = IcuDateFormat::abbrMonths();
    return names;
}

const QStringList &abbrWeekdays()
{
    static const QStringList names = IcuDateFormat::abbrWeekdays();
    return names;
}

} // namespace DateTimeEx
