/*
 * Converts between `DataValue` trees and the JSON text the database stores. `from` and `to` walk a
 * tree recursively, `toSql` and `fromSql` add the step between JSON and text, and `clone` runs
 * both in a row. An object with "_c_" stands for a date-time or a duration, and `to` looks its
 * name up in a table of decoders. Unreadable text and bad tag values surface as DatabaseException,
 * while an unknown tag name quietly becomes null.
 */
#include "database/json_converter.h"

#include "database/database_exception.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/json_object_builder.h"
#include "utils/extensions/json_reader.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace {

using Decode = std::function<DataValue(const Json &)>;

// Also catches a tag object without "v", which arrives here as null, and a number written with a
// fraction, such as 1.0.
qint64 requireInteger(const Json &v)
{
    if (v.is_number_integer())
        return v.get<qint64>();
    throw DatabaseException(QStringLiteral("A tagged value needs an integer \"v\", not %1")
                                .arg(QString::fromStdString(v.dump())));
}

// The converters by type name (`_converters`): only these two names decode.
const std::map<std::string, Decode> &converters()
{
    static const std::map<std::string, Decode> table{
        {"DateTime",
         [](const Json &v) {
             // Only a damaged or edited file holds a time beyond the years the client keeps:
             // as a local time it would be invalid or name no calendar day.
             const qint64 ms = requireInteger(v);
             if (ms < DateTimeEx::firstMSecs || ms > DateTimeEx::lastMSecs)
                 throw DatabaseException(
                     QStringLiteral("A stored time of %1 ms is beyond the years 1 to 9999")
                         .arg(ms));
             return DataValue(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime));
         }},
        {"Duration",
         [](const Json &v) {
             // Kept in microseconds: a damaged or edited file may hold more milliseconds than
             // that can count.
             const qint64 ms = requireInteger(v);
             // Dividing the maximum keeps the check itself from overflowing; with a 64-bit count
             // the limit is 9,223,372,036,854,775 ms, whose product with 1000 still fits.
             constexpr qint64 limit = std::numeric_limits<DataValue::Duration::rep>::max() / 1000;
             if (ms > limit || ms < -limit)
                 throw DatabaseException(
                     QStringLiteral("A stored duration of %1 ms is beyond the durations kept")
                         .arg(ms));
             return DataValue(DataValue::Duration(ms * 1000));
         }},
    };
    return table;
}

// For 1.5 seconds, `tagged("Duration", 1500)` gives {"_c_": "Duration", "v": 1500}.
Json tagged(const char *type, qint64 value)
{
    Json object = Json::object();
    object["_c_"] = type;
    object["v"] = value;
    return object;
}

} // namespace

Json JsonConverter::from(const DataValue &value)
{
    switch (value.type()) {
    case DataValue::Type::null:
        return nullptr;
    case DataValue::Type::dateTime:
        return tagged("DateTime", value.toDateTime().toMSecsSinceEpoch());
    case DataValue::Type::duration:
        // The cast cuts toward zero, so 1,999 microseconds are stored as 1 ms.
        return tagged(
            "Duration",
            std::chrono::duration_cast<std::chrono::milliseconds>(value.toDuration()).count());
    case DataValue::Type::map: {
        JsonObjectBuilder object;
        for (const auto &[key, member] : value.toMap())
            object.add(key.toStdString()) = from(member);
        return object.take();
    }
    case DataValue::Type::list: {
        Json array = Json::array();
        for (const DataValue &item : value.toList())
            array.push_back(from(item));
        return array;
    }
    case DataValue::Type::real:
        if (!std::isfinite(value.toDouble())) {
            // JSON has no form for it; readers see the fallback as a plain map.
            Json fallback = Json::object();
            fallback["_x_"] = "double";
            fallback["text"] = value.describe().toStdString();
            return fallback;
        }
        return value.toDouble();
    // A type added to `DataValue` lands here and is written by its own `toJson`; it needs a case
    // above, and a decoder, if a tag is to bring it back.
    default:
        return value.toJson();
    }
}

DataValue JsonConverter::to(const Json &json)
{
    if (json.is_array()) {
        DataValue::List list;
        list.reserve(json.size());
        for (const Json &item : json)
            list.push_back(to(item));
        return DataValue(std::move(list));
    }
    if (json.is_object()) {
        const auto tag = json.find("_c_");
        // A null tag counts as no tag: such an object is read as an ordinary map, "_c_" included.
        if (tag != json.end() && !tag->is_null()) {
            // A tag that is not text gets the same answer as an unknown name, as
            // `get<std::string>` would throw on it.
            const auto converter =
                tag->is_string() ? converters().find(tag->get<std::string>()) : converters().end();
            if (converter == converters().end())
                return DataValue();
            const auto v = json.find("v");
            return converter->second(v == json.end() ? Json() : *v);
        }
        DataValue::Map map;
        for (auto it = json.begin(); it != json.end(); ++it)
            map.append(QString::fromStdString(it.key()), to(it.value()));
        return DataValue(std::move(map));
    }
    return DataValue(json);
}

QString JsonConverter::toSql(const DataValue &value)
{
    return QString::fromStdString(from(value).dump());
}

DataValue JsonConverter::fromSql(const std::optional<QString> &text)
{
    if (!text)
        return DataValue();
    Json json;
    try {
        json = readJson(text->toStdString(), storedJsonMaxDepth);
    } catch (const JsonReadError &e) {
        // Callers then meet one exception type for unreadable text and for bad tag values.
        throw DatabaseException(QString::fromUtf8(e.what()));
    }
    return to(json);
}

DataValue::Map JsonConverter::clone(const DataValue::Map &map)
{
    // Going through text changes what the stored form cannot carry: an infinite number comes back
    // as a map with "_x_" and "text", and a date-time beyond the decoder's years makes the copy
    // throw.
    return fromSql(toSql(DataValue(map))).toMap();
}
