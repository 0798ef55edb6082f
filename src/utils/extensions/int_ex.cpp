/*
 * Reads a 64-bit integer out of a JSON value of uncertain type. The value's type picks the way:
 * integers are range-checked, floats are cut, and text is tried as an integer first and as a
 * decimal after that.
 */
#include "utils/extensions/int_ex.h"

#include "utils/extensions/string_extension.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

std::optional<qint64> truncated(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    // -2^63 is exact in a double; 2^63 is the first value past the range.
    constexpr double low = -9223372036854775808.0;
    constexpr double high = 9223372036854775808.0;
    // The upper bound is excluded because 2^63 itself does not fit, and casting a double outside
    // the range is undefined behaviour.
    if (whole < low || whole >= high)
        return std::nullopt;
    return static_cast<qint64>(whole);
}

std::optional<qint64> parseText(const QString &text)
{
    // Tried before the decimal way because a double cannot hold every integer beyond 2^53.
    if (const auto integer = StringExtension::asInt(text))
        return integer;
    static const QRegularExpression decimal(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? truncated(value) : std::nullopt;
}

} // namespace

namespace IntEx {

std::optional<qint64> safeParse(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
        const auto number = value.get<std::uint64_t>();
        // Beyond 9223372036854775807 the cast below would turn the number negative.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    case Json::value_t::number_float:
        return truncated(value.get<double>());
    case Json::value_t::string:
        return parseText(QString::fromStdString(value.get_ref<const std::string &>()));
    default:
        return std::nullopt;
    }
}

} // namespace IntEx
