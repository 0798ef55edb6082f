/*
 * Sorts a parsed JSON number into the integer or real alternative and hands it back as a double or
 * as JSON.
 */
#include "figma/src/models/number.h"

#include <limits>

namespace figma {

Number Number::fromJson(const Json &number)
{
    // Unsigned is tested first because is_number_integer accepts it too; 9223372036854775808, one
    // past the qint64 maximum, becomes a real instead of wrapping.
    if (number.is_number_unsigned()) {
        const auto value = number.get<std::uint64_t>();
        if (value > std::uint64_t(std::numeric_limits<qint64>::max()))
            return real(double(value));
        return integer(qint64(value));
    }
    if (number.is_number_integer())
        return integer(number.get<qint64>());
    return real(number.get<double>());
}

double Number::toReal() const
{
    if (const auto *value = std::get_if<qint64>(&m_value))
        return double(*value);
    return std::get<double>(m_value);
}

Json Number::toJson() const
{
    if (const auto *value = std::get_if<qint64>(&m_value))
        return *value;
    return std::get<double>(m_value);
}

} // namespace figma
