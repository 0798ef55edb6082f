/*
 * Gives a log row back as JSON: `map` for its data alone, `toJson` for the whole row, with null
 * for a missing value or error.
 */
#include "database/log_row.h"

Json LogRow::map() const
{
    return data.is_object() ? data : Json::object();
}

Json LogRow::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["type"] = type.toStdString();
    json["ts"] = ts.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
    json["data"] = data;
    json["source"] = enumName(source).toStdString();
    json["value"] = value ? Json(*value) : Json();
    json["error"] = error ? Json(error->toStdString()) : Json();
    // The key is left out for an undamaged row, so its presence alone marks a damaged one.
    if (!unreadable.isEmpty()) {
        Json stored = Json::object();
        for (const auto &[column, value] : unreadable)
            stored[column.toStdString()] = value.toStdString();
        json["unreadable"] = std::move(stored);
    }
    return json;
}
