/*
 * Builds a JSON object from an event row. Three helpers map texts, times and flags to their JSON
 * value or to null, so the object holds the same fifteen keys however few fields a read filled.
 */
#include "database/event_data.h"

namespace {

Json text(const std::optional<QString> &v)
{
    return v ? Json(v->toStdString()) : Json();
}

Json time(const std::optional<QDateTime> &v)
{
    // Start and end times are plain date-times that the parameter wraps, so an unfilled one is
    // present but invalid; the validity test makes it null too.
    return v && v->isValid() ? Json(v->toString(Qt::ISODateWithMs).toStdString()) : Json();
}

Json flag(const std::optional<bool> &v)
{
    return v ? Json(*v) : Json();
}

} // namespace

Json EventData::toJson() const
{
    Json json = Json::object();
    json["rowId"] = rowId;
    json["notify"] = flag(notify);
    json["id"] = id.toStdString();
    json["eventType"] = text(eventType);
    json["shown"] = time(shown);
    json["audioNotified"] = flag(audioNotified);
    json["updateTime"] = time(updateTime);
    json["startTime"] = time(startTime);
    json["endTime"] = time(endTime);
    json["summary"] = text(summary);
    json["description"] = text(description);
    json["location"] = text(location);
    json["actorList"] = actorList ? *actorList : Json();
    json["allDay"] = flag(allDay);
    json["data"] = data ? *data : Json();
    return json;
}
