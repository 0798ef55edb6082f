/*
 * Lists the fields of a `log` row under their column names, which here equal the member names, and
 * gives the table's schema.
 */
#include "database/log_companion.h"

#include "database/schema.h"

const TableInfo &LogCompanion::table() const
{
    return Schema::log();
}

std::vector<Companion::Entry> LogCompanion::entries() const
{
    return {entry("id", "id", id),          entry("ts", "ts", ts),
            entry("type", "type", type),    entry("source", "source", source),
            entry("value", "value", value), entry("data", "data", data),
            entry("error", "error", error)};
}
