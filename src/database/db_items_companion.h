/*
 * Holds the values of a `db_items` row in typed fields, handed to the base class through
 * overrides.
 */
#pragma once

#include "database/companion.h"

// Rows of `db_items`.
class DbItemsCompanion : public Companion
{
public:
    ColumnValue<QString> type;
    ColumnValue<QString> id;
    ColumnValue<QDateTime> updateTime;
    // The inner optional lets this column hold NULL.
    ColumnValue<std::optional<QString>> data;
    ColumnValue<qint64> rowid;

    const TableInfo &table() const override;
    QString className() const override { return QStringLiteral("DbItemsCompanion"); }
    std::vector<Entry> entries() const override;
};
