/*
 * Turns numbers and byte counts into display text with US English separators, whatever the user's
 * locale. The public functions differ in the pattern they pick; each goes through a shared ICU
 * formatter that rounds halves away from zero.
 */
#include "utils/extensions/num_ex.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

std::unique_ptr<icu::DecimalFormat> makeFormat(const char *pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    // The formatter adopts the symbols, so they are not deleted here. ICU calls do nothing once
    // the status holds a failure, which lets one check after both cover them.
    auto *symbols = new icu::DecimalFormatSymbols(icu::Locale("en_US"), status);
    auto format =
        std::make_unique<icu::DecimalFormat>(icu::UnicodeString(pattern), symbols, status);
    if (U_FAILURE(status))
        return nullptr;
    format->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    return format;
}

QString formatWith(const std::unique_ptr<icu::DecimalFormat> &format, double value)
{
    // Without a formatter the number still shows, but ungrouped and with six significant digits.
    if (!format)
        return QString::number(value);
    icu::UnicodeString text;
    format->format(value, text);
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// Each formatter is made once, on first use, and shared afterwards.
#define CORVANE_NUMBER_FORMAT(name, pattern)                                                       \
    const std::unique_ptr<icu::DecimalFormat> &name()                                              \
    {                                                                                              \
        static const auto format = makeFormat(pattern);                                            \
        return format;                                                                             \
    }

// A # digit appears only when needed: with two decimals 1234.567 gives "1,234.57" and 2.5 stays
// "2.5". A failed creation is kept as well, so later calls use the plain fallback.
CORVANE_NUMBER_FORMAT(zeroDigit, "#,###")
CORVANE_NUMBER_FORMAT(oneDigit, "#,###.#")
CORVANE_NUMBER_FORMAT(twoDigit, "#,###.##")
CORVANE_NUMBER_FORMAT(threeDigit, "#,###.###")
CORVANE_NUMBER_FORMAT(eightDigit, "#,###.########")
CORVANE_NUMBER_FORMAT(fileSize, "#,##0.#")

#undef CORVANE_NUMBER_FORMAT

} // namespace

namespace NumEx {

QString i(double value)
{
    return formatWith(zeroDigit(), value);
}
QString d1(double value)
{
    return formatWith(oneDigit(), value);
}
QString d(double value)
{
    return formatWith(twoDigit(), value);
}
QString d3(double value)
{
    return formatWith(threeDigit(), value);
}
QString d8(double value)
{
    return formatWith(eightDigit(), value);
}

QString readableFileSize(qint64 bytes)
{
    // Zero and negative counts must leave before the logarithm, which has no finite value for
    // them.
    if (bytes < 1)
        return QStringLiteral("0");
    // The cap of 4 is the index of the last unit and must grow with this list: 1024^5 bytes would
    // give 5, and show as "1,024 TB".
    static const char *const units[] = {"B", "kB", "MB", "GB", "TB"};
    // The nearest unit, not the one below: 600 bytes is already 0.6 kB.
    const int k = std::min(
        4, static_cast<int>(std::lround(std::log(static_cast<double>(bytes)) / std::log(1024.0))));
    const double scaled = static_cast<double>(bytes) / std::pow(1024.0, k);
    return formatWith(fileSize(), scaled) + u' ' + QLatin1String(units[k]);
}

} // namespace NumEx
