#pragma once

#include "utils/extensions/json.h"

#include <QtGlobal>

#include <variant>

namespace figma {

// A JSON number kept as it came: an integer stays an integer and a real stays a real, so that
// 1 and 1.0 write back as they were read and do not compare equal.
class Number
{
public:
    Number() = default; // the integer 0
    static Number integer(qint64 value) { return Number(value); }
    static Number real(double value) { return Number(value); }
    // An integer beyond 64 signed bits becomes a real, as the service's other readers take it.
    static Number fromJson(const Json &number);

    bool isInteger() const { return std::holds_alternative<qint64>(m_value); }
    bool isReal() const { return !isInteger(); }
    double toReal() const;
    Json toJson() const;

    bool operator==(const Number &other) const = default;

private:
    explicit Number(qint64 value) : m_value(value) {}
    explicit Number(double value) : m_value(value) {}

    std::variant<qint64, double> m_value{qint64(0)};
};

} // namespace figma
