#pragma once

#include "database/log_row_source.h"
#include "utils/extensions/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One row of the diagnostic log as read back.
struct LogRow
{
    qint64 id = 0;
    QString type;
    QDateTime ts; // local, whole seconds
    // The column decoded as plain JSON (tagged dates stay tag objects); {} when it was NULL.
    Json data = Json::object();
    LogRowSource source = LogRowSource::unknown;
    std::optional<qint64> value;
    std::optional<QString> error; // as stored: tagged JSON text, not decoded
    // The columns whose stored value the row cannot hold (data that is not JSON, a time or a
    // number that is not an integer, a number where text belongs ...), in the order of `toJson`,
    // each with that value as text; the field itself keeps its empty value. Empty for every row
    // `insertLogEntry` writes. A damaged row is read like this rather than failing the read, so
    // it cannot hide the rows around it.
    QList<std::pair<QString, QString>> unreadable;

    // A copy of `data` when it is an object, otherwise an empty object.
    Json map() const;
    // "id", "type", "ts" (local ISO-8601 with milliseconds, no zone), "data", "source" (the
    // member name), "value", "error"; for a damaged row then "unreadable", an object of the
    // columns it could not read and their stored values.
    Json toJson() const;
};
