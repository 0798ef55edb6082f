#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// How many rows of one type the log holds.
struct GetLogCountsListResult
{
    // The type as text. One that the log does not hold as text of valid UTF-8 (a damaged or
    // edited file) reads with its bad bytes replaced, or, when it is no text at all, as its
    // length, as the rows of it are shown.
    QString type;
    qint64 count = 0;
    // For such a type, what the log holds: its rows are asked for by it
    // (`LogQuery::storedTypes`), as `type` does not give it back.
    std::optional<QByteArray> stored;
};
