#pragma once

#include "database/get_log_counts_list_result.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace toolbox::log {

// A type of log rows as the log stores it, which the type filter keeps its switches by: the
// text of a type held as text, else the bytes the log holds (`GetLogCountsListResult::stored`).
// Two damaged types that read alike (bad bytes read as U+FFFD, blobs of one length) are two
// keys, so each has its own switch.
struct LogTypeKey
{
    QString text;
    std::optional<QByteArray> stored;

    // A type held as text.
    LogTypeKey(QString type = {}) : text(std::move(type)) {}

    static LogTypeKey of(const GetLogCountsListResult &count)
    {
        if (!count.stored)
            return LogTypeKey(count.type);
        LogTypeKey key;
        key.stored = count.stored;
        return key;
    }

    bool operator==(const LogTypeKey &other) const = default;
};

inline size_t qHash(const LogTypeKey &key, size_t seed = 0)
{
    return key.stored ? qHashMulti(seed, 1, *key.stored) : qHashMulti(seed, 0, key.text);
}

} // namespace toolbox::log
