#pragma once

#include "utils/corvane/background/background_log_from.h"
#include "utils/extensions/json.h"

#include <QDateTime>

#include <optional>

// The record of one run of periodic work (a pass of the update loop, or a background task),
// kept as the data of a "backgroundLog" or "background_skip" row of the diagnostic log.
struct BackgroundLogEntry
{
    static constexpr int currentVersion = 6;

    // A record started now (or at `start`), with an empty statistics map.
    explicit BackgroundLogEntry(std::optional<qint64> isolateId = std::nullopt,
                                std::optional<qint64> timerId = std::nullopt,
                                QDateTime start = QDateTime::currentDateTime());

    int version = currentVersion;
    QDateTime startTime;
    std::optional<QDateTime> endTime;
    // The run had to wait for one still in progress.
    std::optional<bool> overrun;
    std::optional<qint64> timerId;
    std::optional<BackgroundLogFrom> from;
    // Seconds since the change values were last saved.
    std::optional<qint64> since;
    std::optional<bool> checkForChanges;
    std::optional<qint64> isolateId;
    // The run's statistics.
    Json data = Json::object();

    // "version", "startTime", "endTime", "overrun", "timerId", "from", "since",
    // "checkForChanges", "isolateId", "data" in this order; times as ISO-8601 texts, absent
    // values as null.
    Json toJson() const;
};
