/*
 * Turns the record of one run into a JSON object for the log. Two helpers write an absent optional
 * as null, so the object has the same ten members whatever the run filled in.
 */
#include "utils/corvane/background/background_log_entry.h"

namespace {

template <typename T> Json backgroundOptional(const std::optional<T> &value)
{
    return value ? Json(*value) : Json();
}

Json backgroundTime(const std::optional<QDateTime> &time)
{
    // Milliseconds are kept, but a local time, such as the default start, is written without a UTC
    // offset.
    return time ? Json(time->toString(Qt::ISODateWithMs).toStdString()) : Json();
}

} // namespace

BackgroundLogEntry::BackgroundLogEntry(std::optional<qint64> isolateId,
                                       std::optional<qint64> timerId, QDateTime start)
    : startTime(std::move(start)), timerId(timerId), isolateId(isolateId)
{}

Json BackgroundLogEntry::toJson() const
{
    Json json = Json::object();
    json["version"] = version;
    json["startTime"] = backgroundTime(startTime);
    json["endTime"] = backgroundTime(endTime);
    json["overrun"] = backgroundOptional(overrun);
    json["timerId"] = backgroundOptional(timerId);
    json["from"] = from ? Json(BackgroundLogFroms::json(*from).toStdString()) : Json();
    json["since"] = backgroundOptional(since);
    json["checkForChanges"] = backgroundOptional(checkForChanges);
    json["isolateId"] = backgroundOptional(isolateId);
    json["data"] = data;
    return json;
}
