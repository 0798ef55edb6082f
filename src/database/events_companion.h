/*
 * Holds the values of one `events` row and offers them, with the table's schema, through the
 * overrides of `Companion`.
 */
#pragma once

#include "database/companion.h"

// Rows of `events`.
class EventsCompanion : public Companion
{
public:
    ColumnValue<QString> id;
    // Fields around `std::optional` can carry an explicit null as their value; the plain ones,
    // such as `id` and the start and end times, cannot.
    ColumnValue<std::optional<QString>> type;
    ColumnValue<std::optional<bool>> notify;
    ColumnValue<std::optional<bool>> audioNotified;
    ColumnValue<std::optional<QDateTime>> shown;
    ColumnValue<QDateTime> updateTime;
    ColumnValue<QDateTime> startTime;
    ColumnValue<QDateTime> endTime;
    ColumnValue<std::optional<QString>> summary;
    ColumnValue<std::optional<QString>> description;
    ColumnValue<std::optional<QString>> location;
    ColumnValue<std::optional<QString>> actors;
    ColumnValue<std::optional<QString>> other;
    ColumnValue<qint64> rowid;

    const TableInfo &table() const override;
    QString className() const override { return QStringLiteral("EventsCompanion"); }
    std::vector<Entry> entries() const override;
};
