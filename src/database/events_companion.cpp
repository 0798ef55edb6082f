/*
 * Ties the fields of an `events` row to their columns: `table` gives the table's schema and
 * `entries` lists the fields' names together with their current values.
 */
#include "database/events_companion.h"

#include "database/schema.h"

const TableInfo &EventsCompanion::table() const
{
    return Schema::events();
}

std::vector<Companion::Entry> EventsCompanion::entries() const
{
    // The first text is the member's name, the second its snake_case form, as in "audioNotified"
    // and "audio_notified"; a field added to the class needs a line here to be listed.
    return {entry("id", "id", id),
            entry("type", "type", type),
            entry("notify", "notify", notify),
            entry("audioNotified", "audio_notified", audioNotified),
            entry("shown", "shown", shown),
            entry("updateTime", "update_time", updateTime),
            entry("startTime", "start_time", startTime),
            entry("endTime", "end_time", endTime),
            entry("summary", "summary", summary),
            entry("description", "description", description),
            entry("location", "location", location),
            entry("actors", "actors", actors),
            entry("other", "other", other),
            entry("rowid", "rowid", rowid)};
}
