/*
 * Holds the values of one `log` row. `value`, `data` and `error` can carry an explicit null; the
 * other four, among them `source` as a plain integer, cannot.
 */
#pragma once

#include "database/companion.h"

// Rows of `log`.
class LogCompanion : public Companion
{
public:
    ColumnValue<qint64> id;
    ColumnValue<QDateTime> ts;
    ColumnValue<QString> type;
    ColumnValue<qint64> source;
    ColumnValue<std::optional<qint64>> value;
    ColumnValue<std::optional<QString>> data;
    ColumnValue<std::optional<QString>> error;

    const TableInfo &table() const override;
    QString className() const override { return QStringLiteral("LogCompanion"); }
    std::vector<Entry> entries() const override;
};
