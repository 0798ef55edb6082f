#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Which log rows to read.
struct LogQuery
{
    std::optional<qint64> after;
    std::optional<qint64> before;
    std::optional<int> limit;
    QString type; // when not empty, replaces typeList
    std::optional<QStringList> typeList;
    // Types as the log holds them (`GetLogCountsListResult::stored`: types that are no text of
    // valid UTF-8), read along with those of `typeList`.
    QList<QByteArray> storedTypes;
    // Highest id first instead of newest time first: the order rows were written in, which
    // pages through `before` and `after` in steps that use the primary key alone.
    bool byId = false;
};
