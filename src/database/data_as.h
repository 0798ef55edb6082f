/*
 * Maps each C++ type a caller may ask for to a printable name and a conversion from DataValue. The
 * conversions test the stored type first and answer nullopt on a mismatch, because the DataValue
 * getters themselves return a default such as 0 or an empty list, which could not be told from a
 * stored one. Json is the exception: it tries the conversion and treats a throw as the mismatch.
 */
#pragma once

#include "database/data_value.h"
#include "utils/extensions/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The types `Database::getData` answers, each with its name for messages and its check.
namespace DatabaseDetail {

// Left undefined on purpose of the lookup: asking for a type without a specialization below fails
// to compile.
template <typename T> struct DataAs;

template <> struct DataAs<DataValue>
{
    static QString name() { return QStringLiteral("Object"); }
    // Accepts every value, a stored null included, so the result is never nullopt.
    static std::optional<DataValue> from(const DataValue &v) { return v; }
};
template <> struct DataAs<DataValue::Map>
{
    static QString name() { return QStringLiteral("Map"); }
    static std::optional<DataValue::Map> from(const DataValue &v)
    {
        return v.isMap() ? std::optional(v.toMap()) : std::nullopt;
    }
};
template <> struct DataAs<DataValue::List>
{
    static QString name() { return QStringLiteral("List"); }
    static std::optional<DataValue::List> from(const DataValue &v)
    {
        return v.isList() ? std::optional(v.toList()) : std::nullopt;
    }
};
template <> struct DataAs<QString>
{
    static QString name() { return QStringLiteral("String"); }
    static std::optional<QString> from(const DataValue &v)
    {
        return v.isString() ? std::optional(v.toString()) : std::nullopt;
    }
};
template <> struct DataAs<bool>
{
    static QString name() { return QStringLiteral("bool"); }
    static std::optional<bool> from(const DataValue &v)
    {
        return v.isBool() ? std::optional(v.toBool()) : std::nullopt;
    }
};
template <> struct DataAs<qint64>
{
    static QString name() { return QStringLiteral("int"); }
    static std::optional<qint64> from(const DataValue &v)
    {
        // Strict about the stored type: a real 3.0 is refused, not rounded.
        return v.isInt() ? std::optional(v.toInt()) : std::nullopt;
    }
};
template <> struct DataAs<double>
{
    static QString name() { return QStringLiteral("double"); }
    static std::optional<double> from(const DataValue &v)
    {
        // Takes integers as well as reals, so a stored 3 is answered as 3.0.
        return v.isNumber() ? std::optional(v.toDouble()) : std::nullopt;
    }
};
template <> struct DataAs<QDateTime>
{
    static QString name() { return QStringLiteral("DateTime"); }
    static std::optional<QDateTime> from(const DataValue &v)
    {
        return v.isDateTime() ? std::optional(v.toDateTime()) : std::nullopt;
    }
};
template <> struct DataAs<DataValue::Duration>
{
    static QString name() { return QStringLiteral("Duration"); }
    static std::optional<DataValue::Duration> from(const DataValue &v)
    {
        return v.isDuration() ? std::optional(v.toDuration()) : std::nullopt;
    }
};
template <> struct DataAs<Json>
{
    static QString name() { return QStringLiteral("Json"); }
    static std::optional<Json> from(const DataValue &v)
    {
        try {
            // Throws for dates, durations and non-finite numbers, also when one sits deep inside a
            // list or map, so a single such item makes the whole value a mismatch.
            return v.toJson();
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }
};

} // namespace DatabaseDetail
