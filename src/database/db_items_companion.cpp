/*
 * Maps each field of the companion to its column in `db_items`; `updateTime`, for one, goes by
 * `update_time` there.
 */
#include "database/db_items_companion.h"

#include "database/schema.h"

const TableInfo &DbItemsCompanion::table() const
{
    return Schema::dbItems();
}

std::vector<Companion::Entry> DbItemsCompanion::entries() const
{
    return {entry("type", "type", type), entry("id", "id", id),
            entry("updateTime", "update_time", updateTime), entry("data", "data", data),
            entry("rowid", "rowid", rowid)};
}
