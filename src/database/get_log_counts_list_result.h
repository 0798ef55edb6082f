#pragma once

#include <QString>

// How many rows of one type the log holds.
struct GetLogCountsListResult
{
    QString type;
    qint64 count = 0;
};
