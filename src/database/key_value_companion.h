/*
 * Holds one `key_value` row, in which `v` can carry an explicit null and `k` cannot.
 */
#pragma once

#include "database/companion.h"

// Rows of `key_value`.
class KeyValueCompanion : public Companion
{
public:
    ColumnValue<QString> k;
    ColumnValue<std::optional<QString>> v;

    const TableInfo &table() const override;
    QString className() const override { return QStringLiteral("KeyValueCompanion"); }
    std::vector<Entry> entries() const override;
};
