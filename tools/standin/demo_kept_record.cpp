/*
 * Checks one record of a kept file against a list of field descriptions and throws at the first
 * fault. The check first goes through the listed fields, turning each value into a fault text that
 * is empty when the value fits, then through the record's own keys to judge those the list does
 * not name. Numbers and identifiers are first read into an optional qint64, so a wrong type and a
 * number out of range end in the same fault. Nothing is changed or stored.
 */
#include "demo_kept_record.h"

#include "utils/extensions/date_time_ex.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The whole number `value` holds, when it is one within the range of qint64.
std::optional<qint64> demoKeptInteger(const Json &value)
{
    // The unsigned case has to come first: is_number_integer() is true for unsigned values too,
    // and 9223372036854775808 read as qint64 there would come out negative instead of being
    // refused.
    if (value.is_number_unsigned()) {
        const quint64 number = value.get<quint64>();
        if (number > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(number);
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    return std::nullopt;
}

// Gives the same number for 42, "42" and "p-42"; the range is left to the caller.
std::optional<qint64> demoKeptIdentifier(const Json &value)
{
    if (!value.is_string())
        return demoKeptInteger(value);
    // At most 18 digits, so the number always fits qint64 (19 digits may not) and toLongLong()
    // below cannot overflow. A minus sign is taken only in a JSON number, not in text.
    static const QRegularExpression written(QStringLiteral("^(?:p-)?([0-9]{1,18})$"));
    const QRegularExpressionMatch match = written.match(fromStd(value.get<std::string>()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

bool demoKeptInRange(std::optional<qint64> number, const DemoKeptField &field)
{
    // Both ends belong to the range; a field that leaves them at their default 0 takes only 0.
    return number && *number >= field.least && *number <= field.most;
}

// What is wrong with `value` for `field`; empty when nothing is.
QString demoKeptFault(const Json &value, const DemoKeptField &field)
{
    const auto range = [&] { return QStringLiteral("%1 to %2").arg(field.least).arg(field.most); };
    using Kind = DemoKeptField::Kind;
    switch (field.kind) {
    case Kind::text:
        return value.is_string() ? QString() : QStringLiteral("is not text");
    case Kind::textOrNull:
        return value.is_string() || value.is_null() ? QString()
                                                    : QStringLiteral("is neither text nor null");
    case Kind::flag:
        return value.is_boolean() ? QString() : QStringLiteral("is neither true nor false");
    case Kind::number:
        return demoKeptInRange(demoKeptInteger(value), field)
                   ? QString()
                   : QStringLiteral("is not a whole number from ") + range();
    // The bounds are those of DateTimeEx; the field's own `least` and `most` play no part.
    case Kind::time: {
        const std::optional<qint64> ms = demoKeptInteger(value);
        return ms && *ms >= DateTimeEx::firstMSecs && *ms <= DateTimeEx::lastMSecs
                   ? QString()
                   : QStringLiteral("is not a time within the years 1 to 9999 (whole "
                                    "milliseconds since 1970)");
    }
    case Kind::identifier:
        return demoKeptInRange(demoKeptIdentifier(value), field)
                   ? QString()
                   : QStringLiteral("is not a number from ") + range() +
                         QStringLiteral(", as it is or after \"p-\"");
    case Kind::list:
        return value.is_array() ? QString() : QStringLiteral("is not a list");
    case Kind::map:
        return value.is_object() ? QString() : QStringLiteral("is not a map");
    }
    return QString();
}

} // namespace

namespace DemoKeptRecord {

void check(const Json &record, std::span<const DemoKeptField> fields, Others others,
           const QString &what, Whole whole)
{
    if (!record.is_object())
        throw DemoKeptDamage(what + QStringLiteral(" is not a map"));
    for (const DemoKeptField &field : fields) {
        const Json *value = jsonMember(record, field.name);
        if (!value) {
            if (field.required && whole == Whole::yes)
                throw DemoKeptDamage(what + QStringLiteral(": \"%1\" is missing").arg(field.name));
            // An absent field that may be absent has no value to check; a null one is present and
            // must still fit its kind.
            continue;
        }
        const QString fault = demoKeptFault(*value, field);
        if (!fault.isEmpty())
            throw DemoKeptDamage(what + QStringLiteral(": \"%1\" ").arg(field.name) + fault);
    }
    // The loop above looks up listed names only, so a key outside the list shows up just here.
    for (auto it = record.begin(); it != record.end(); ++it) {
        const bool listed = std::any_of(fields.begin(), fields.end(),
                                        [&](const auto &field) { return it.key() == field.name; });
        if (listed)
            continue;
        const QString name = fromStd(it.key());
        if (others == Others::refused)
            throw DemoKeptDamage(what +
                                 QStringLiteral(": \"%1\" is not one of its fields").arg(name));
        if (it.value().is_structured())
            throw DemoKeptDamage(
                what +
                QStringLiteral(": \"%1\" holds a list or a map, not a single value").arg(name));
    }
}

} // namespace DemoKeptRecord
