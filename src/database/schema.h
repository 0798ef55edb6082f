#pragma once

#include "database/schema_entity.h"
#include "database/table_info.h"

#include <vector>

// The tables and indexes of the local database, the schema version kept in
// "PRAGMA user_version", and the file's place.
namespace Schema {

constexpr int schemaVersion = 48;

const TableInfo &log();
const TableInfo &dbItems();
const TableInfo &keyValue();
const TableInfo &events();
const TableInfo &laston();

const SchemaEntity &logTs();
const SchemaEntity &logType();
const SchemaEntity &logValue();
const SchemaEntity &eventStartTime();
const SchemaEntity &eventEndTime();
const SchemaEntity &eventNotify();

// Creation order: log, its three indexes, db_items, key_value, events, its three indexes, laston.
const std::vector<SchemaEntity> &allSchemaEntities();
// The five tables in that order.
const std::vector<const TableInfo *> &allTables();

} // namespace Schema
