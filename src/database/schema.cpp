/*
 * Builds the description of the local database as data: columns go into a TableInfo per table, and
 * tables and indexes are wrapped as SchemaEntity items in one ordered list. Each accessor holds
 * its object in a function-local static, so it is built on the first call, after which the same
 * reference is returned for the rest of the program. The list calls the accessors itself, so
 * callers need no set-up order. Other objects keep raw pointers to these tables, which works
 * because the statics stay at one address.
 */
#include "database/schema.h"

namespace {

// Derives the SQL type from the kind: integer, dateTime and boolean columns become INTEGER, while
// text and json become TEXT. A dateTime column such as ts is therefore declared INTEGER. The
// constraint is passed on as raw SQL text, and nothing here checks that it agrees with the
// required flag.
ColumnInfo column(const char *name, const char *field, ColumnKind kind, const char *constraint,
                  bool required = false)
{
    const bool integer =
        kind == ColumnKind::integer || kind == ColumnKind::dateTime || kind == ColumnKind::boolean;
    return ColumnInfo{QString::fromLatin1(name),
                      QString::fromLatin1(field),
                      integer ? QStringLiteral("INTEGER") : QStringLiteral("TEXT"),
                      QString::fromLatin1(constraint),
                      kind,
                      required};
}

// The name is given apart from the statement and not parsed out of it, so a rename has to change
// both. An index entity has a null table pointer.
SchemaEntity index(const char *name, const char *statement)
{
    return SchemaEntity{SchemaEntity::Kind::index, QString::fromLatin1(name), nullptr,
                        QString::fromLatin1(statement)};
}

// Keeps the address of the argument, not a copy, so it must only be given a table that outlives
// the entity; a temporary would leave the pointer dangling.
SchemaEntity table(const TableInfo &t)
{
    return SchemaEntity{SchemaEntity::Kind::table, t.actualTableName(), &t, {}};
}

} // namespace

const TableInfo &Schema::log()
{
    // Neither id nor source is flagged as required although both are NOT NULL: SQLite numbers id
    // itself and source falls back to 0. The flagged columns have no such fallback.
    static const TableInfo t(
        QStringLiteral("log"),
        {column("id", "id", ColumnKind::integer, "PRIMARY KEY AUTOINCREMENT NOT NULL"),
         column("ts", "ts", ColumnKind::dateTime, "NOT NULL", true),
         column("type", "type", ColumnKind::text, "NOT NULL", true),
         column("source", "source", ColumnKind::integer, "NOT NULL DEFAULT 0"),
         column("value", "value", ColumnKind::integer, ""),
         column("data", "data", ColumnKind::json, ""),
         column("error", "error", ColumnKind::json, "")},
        {QStringLiteral("id")});
    return t;
}

const TableInfo &Schema::dbItems()
{
    // The key spans two columns, which a column constraint cannot express, so it is passed as a
    // table constraint. The same id may occur under two types, but a pair of type and id only
    // once.
    static const TableInfo t(
        QStringLiteral("db_items"),
        {column("type", "type", ColumnKind::text, "NOT NULL", true),
         column("id", "id", ColumnKind::text, "NOT NULL", true),
         column("update_time", "updateTime", ColumnKind::dateTime, "NOT NULL", true),
         column("data", "data", ColumnKind::json, "")},
        {QStringLiteral("type"), QStringLiteral("id")}, QStringLiteral("PRIMARY KEY(type, id)"));
    return t;
}

const TableInfo &Schema::keyValue()
{
    static const TableInfo t(
        QStringLiteral("key_value"),
        {column("k", "k", ColumnKind::text, "PRIMARY KEY UNIQUE NOT NULL", true),
         column("v", "v", ColumnKind::json, "")},
        {QStringLiteral("k")});
    return t;
}

const TableInfo &Schema::events()
{
    // The first name is the SQL column and the second the field, which differ where the column has
    // an underscore: audio_notified pairs with audioNotified.
    static const TableInfo t(
        QStringLiteral("events"),
        {column("id", "id", ColumnKind::text, "PRIMARY KEY NOT NULL UNIQUE", true),
         column("type", "type", ColumnKind::text, ""),
         column("notify", "notify", ColumnKind::boolean, ""),
         column("audio_notified", "audioNotified", ColumnKind::boolean, ""),
         column("shown", "shown", ColumnKind::dateTime, ""),
         column("update_time", "updateTime", ColumnKind::dateTime, "NOT NULL", true),
         column("start_time", "startTime", ColumnKind::dateTime, "NOT NULL", true),
         column("end_time", "endTime", ColumnKind::dateTime, "NOT NULL", true),
         column("summary", "summary", ColumnKind::text, ""),
         column("description", "description", ColumnKind::text, ""),
         column("location", "location", ColumnKind::text, ""),
         column("actors", "actors", ColumnKind::text, ""),
         column("other", "other", ColumnKind::json, "")},
        {QStringLiteral("id")});
    return t;
}

const TableInfo &Schema::laston()
{
    static const TableInfo t(
        QStringLiteral("laston"),
        {column("id", "id", ColumnKind::text, "PRIMARY KEY NOT NULL UNIQUE", true),
         column("ts", "ts", ColumnKind::dateTime, "")},
        {QStringLiteral("id")});
    return t;
}

const SchemaEntity &Schema::logTs()
{
    // With IF NOT EXISTS, running the statement again is harmless, but an index already in the
    // file under this name keeps its old definition even if the text here changes.
    static const SchemaEntity e =
        index("log_ts", "CREATE INDEX IF NOT EXISTS log_ts ON log (ts DESC)");
    return e;
}

const SchemaEntity &Schema::logType()
{
    static const SchemaEntity e =
        index("log_type", "CREATE INDEX IF NOT EXISTS log_type ON log (type ASC)");
    return e;
}

const SchemaEntity &Schema::logValue()
{
    static const SchemaEntity e =
        index("log_value", "CREATE INDEX IF NOT EXISTS log_value ON log (value ASC)");
    return e;
}

const SchemaEntity &Schema::eventStartTime()
{
    static const SchemaEntity e =
        index("event_start_time",
              "CREATE INDEX IF NOT EXISTS event_start_time ON events (start_time ASC)");
    return e;
}

const SchemaEntity &Schema::eventEndTime()
{
    static const SchemaEntity e = index(
        "event_end_time", "CREATE INDEX IF NOT EXISTS event_end_time ON events (end_time DESC)");
    return e;
}

const SchemaEntity &Schema::eventNotify()
{
    static const SchemaEntity e =
        index("event_notify", "CREATE INDEX IF NOT EXISTS event_notify ON events (notify DESC)");
    return e;
}

const std::vector<SchemaEntity> &Schema::allSchemaEntities()
{
    // A table has to come before its indexes, as CREATE INDEX fails when the table does not exist.
    static const std::vector<SchemaEntity> entities{
        table(log()),     logTs(),           logType(),       logValue(),
        table(dbItems()), table(keyValue()), table(events()), eventStartTime(),
        eventEndTime(),   eventNotify(),     table(laston())};
    return entities;
}

const std::vector<const TableInfo *> &Schema::allTables()
{
    // These are the same objects that the table entities above point to, so a new table has to be
    // added to both lists.
    static const std::vector<const TableInfo *> tables{&log(), &dbItems(), &keyValue(), &events(),
                                                       &laston()};
    return tables;
}
