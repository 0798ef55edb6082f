#pragma once

#include "database/data_value.h"
#include "utils/extensions/json.h"

#include <QString>

#include <optional>

// Tagged JSON: ordinary JSON in which date-times are written {"_c_": "DateTime", "v": <ms>} and
// durations {"_c_": "Duration", "v": <ms>}, so that they come back as themselves. It is the
// form of the key-value store's values and of the log's data and error columns.
class JsonConverter
{
public:
    // The value as tagged JSON text; none gives "null". A number JSON cannot hold (not finite)
    // is written as the fallback object {"_x_": <type name>, "text": <its text>}.
    static QString toSql(const DataValue &value);

    // None for none; otherwise the text decoded. Throws DatabaseException on text that is not
    // JSON or nested deeper than storedJsonMaxDepth, on a tag object whose "v" is not an
    // integer, and on a duration beyond what a duration holds.
    static DataValue fromSql(const std::optional<QString> &text);

    // A deep copy in which date-times and durations survive at millisecond precision.
    static DataValue::Map clone(const DataValue::Map &map);

    // The two halves of the conversion (`_from` and `_to`).
    static Json from(const DataValue &value);
    static DataValue to(const Json &json);
};
