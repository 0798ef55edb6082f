#pragma once

#include "utils/extensions/date_time_range.h"
#include "utils/extensions/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A row of `events` as the notification pass and the developer toolbox read it. Each read
// fills only the fields it selects.
struct EventData
{
    qint64 rowId = 0; // the row's rowid, also the number of its notification
    std::optional<bool> notify;
    QString id;
    std::optional<QString> eventType;
    std::optional<QDateTime> shown;
    std::optional<bool> audioNotified;
    std::optional<QDateTime> updateTime;
    QDateTime startTime;
    QDateTime endTime;
    std::optional<QString> summary;
    std::optional<QString> description;
    std::optional<QString> location;
    std::optional<Json> actorList; // the actors' records, as a JSON array
    std::optional<bool> allDay;
    std::optional<Json> data;

    // From `startTime` to `endTime`.
    DateTimeRange range() const { return {startTime, endTime}; }

    // "rowId", "notify", "id", "eventType", "shown", "audioNotified", "updateTime", "startTime",
    // "endTime", "summary", "description", "location", "actorList", "allDay", "data"; date-times
    // as ISO-8601 text, none as null.
    Json toJson() const;
};
