/*
 * Formats Qt date-times as English text through ICU and lists the English month and weekday names.
 * A format comes from a pattern used as given, or from a skeleton that a shared generator first
 * turns into an en_US pattern. Both ways meet in makeFormat, which sets the formatter on a GMT
 * calendar. The format method depends on that, because it hands ICU the local clock reading
 * labelled as UTC; changing one side without the other would shift the printed times.
 */
#include "utils/extensions/icu_date_format.h"

#include "framework/log.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QSet>

#include <limits>

namespace {

const icu::Locale &locale()
{
    // One locale serves the formatters, the generator and the name lists, so their texts agree
    // whatever language the system is set to.
    static const icu::Locale en("en_US");
    return en;
}

// Both string types hold UTF-16, so the code units pass across without conversion, here and in
// fromIcu.
icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// The formatter works in UTC on an instant whose UTC fields are the local wall-clock fields
// of the QDateTime, so the text always shows what Qt computes, whatever ICU thinks the local
// zone is. The calendar is proleptic Gregorian like QDate (ICU would switch to the Julian
// calendar before 1582).
std::unique_ptr<icu::SimpleDateFormat> makeFormat(const icu::UnicodeString &pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale(), status);
    if (U_FAILURE(status)) {
        Log::error(QStringLiteral("Date format \"%1\" failed: %2")
                       .arg(fromIcu(pattern), QString::fromLatin1(u_errorName(status))));
        // ICU calls return at once while the status holds a failure, so it is cleared before the
        // fallback with an empty pattern is built.
        status = U_ZERO_ERROR;
        format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), locale(), status);
    }
    // Ownership moves along a chain: the calendar takes the cloned zone and the format takes the
    // calendar, so nothing is deleted here.
    auto *calendar = new icu::GregorianCalendar(icu::TimeZone::getGMT()->clone(), locale(), status);
    calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
    format->adoptCalendar(calendar);
    return format;
}

icu::DateTimePatternGenerator *generator()
{
    // Built on the first call and then shared. A failed creation is kept as null and not tried
    // again, so callers must test the result.
    static std::unique_ptr<icu::DateTimePatternGenerator> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> g(
            icu::DateTimePatternGenerator::createInstance(locale(), status));
        if (U_FAILURE(status))
            g.reset();
        return g;
    }();
    return instance.get();
}

// Copies the names from index `from` up to, but not including, `count`, which is the length of the
// ICU array and not the number of names wanted.
QStringList symbols(const icu::UnicodeString *names, int32_t count, int32_t from)
{
    QStringList list;
    for (int32_t i = from; i < count; ++i)
        list << fromIcu(names[i]);
    return list;
}

} // namespace

IcuDateFormat::IcuDateFormat(std::unique_ptr<icu::SimpleDateFormat> format)
    : m_format(std::move(format))
{}

// Defined here because the header only declares SimpleDateFormat, and deleting it through the
// unique_ptr needs the complete type.
IcuDateFormat::~IcuDateFormat() = default;

std::unique_ptr<IcuDateFormat> IcuDateFormat::fromPattern(const QString &pattern)
{
    return std::unique_ptr<IcuDateFormat>(new IcuDateFormat(makeFormat(toIcu(pattern))));
}

std::unique_ptr<IcuDateFormat> IcuDateFormat::fromSkeleton(const QString &skeleton)
{
    icu::UnicodeString pattern = toIcu(skeleton);
    // Without a generator, or when it fails, the skeleton's own letters serve as the pattern:
    // "MMMd" then prints month and day with no blank between them.
    if (auto *g = generator()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString best = g->getBestPattern(pattern, status);
        if (U_SUCCESS(status))
            pattern = best;
    }
    return std::unique_ptr<IcuDateFormat>(new IcuDateFormat(makeFormat(pattern)));
}

QString IcuDateFormat::format(const QDateTime &time) const
{
    // Relabels the clock reading without converting it: 09:30 in a zone two hours ahead becomes
    // 09:30 UTC, which the GMT calendar prints as 09:30.
    const QDateTime wall(time.date(), time.time(), Qt::UTC);
    icu::UnicodeString text;
    m_format->format(UDate(wall.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

bool IcuDateFormat::isSkeleton(const QString &text)
{
    // The named skeletons of the locale data, as date texts elsewhere refer to them.
    static const QSet<QString> skeletons = {
        "d",      "E",          "EEEE",  "LLL",   "LLLL",  "M",         "Md",     "MEd",
        "MMM",    "MMMd",       "MMMEd", "MMMM",  "MMMMd", "MMMMEEEEd", "QQQ",    "QQQQ",
        "y",      "yM",         "yMd",   "yMEd",  "yMMM",  "yMMMd",     "yMMMEd", "yMMMM",
        "yMMMMd", "yMMMMEEEEd", "yQQQ",  "yQQQQ", "H",     "Hm",        "Hms",    "j",
        "jm",     "jms",        "jmv",   "jmz",   "jz",    "m",         "ms",     "s"};
    // The match is exact: "dMMM" is not found, though it asks for the same fields as "MMMd".
    return skeletons.contains(text);
}

QStringList IcuDateFormat::abbrMonths()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols names(locale(), status);
    int32_t count = 0;
    // ICU sets the count and keeps the array inside `names`, so the texts are copied out before
    // `names` goes away.
    const auto *months = names.getMonths(count, icu::DateFormatSymbols::STANDALONE,
                                         icu::DateFormatSymbols::ABBREVIATED);
    return symbols(months, count, 0);
}

QStringList IcuDateFormat::abbrWeekdays()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols names(locale(), status);
    int32_t count = 0;
    const auto *days = names.getWeekdays(count, icu::DateFormatSymbols::STANDALONE,
                                         icu::DateFormatSymbols::ABBREVIATED);
    // ICU leaves index 0 empty and starts with Sunday at UCAL_SUNDAY (1).
    return symbols(days, count, UCAL_SUNDAY);
}
