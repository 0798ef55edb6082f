#pragma once

#include "database/log_row_source.h"
#include "utils/extensions/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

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

    // A copy of `data` when it is an object, otherwise an empty object.
    Json map() const;
    // "id", "type", "ts" (local ISO-8601 with milliseconds, no zone), "data", "source" (the
    // member name), "value", "error".
    Json toJson() const;
};
