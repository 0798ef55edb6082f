/*
 * Connects the two fields of a `key_value` row to the table's schema and columns.
 */
#include "database/key_value_companion.h"

#include "database/schema.h"

const TableInfo &KeyValueCompanion::table() const
{
    return Schema::keyValue();
}

std::vector<Companion::Entry> KeyValueCompanion::entries() const
{
    return {entry("k", "k", k), entry("v", "v", v)};
}
