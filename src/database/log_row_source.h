#pragma once

#include "framework/enum_table.h"

// Which kind of handle wrote a log row; the column `source` holds the index.
enum class LogRowSource {
    unknown = 0,    // a handle no operation has claimed yet
    standAlone = 1, // a background task connected to the database worker
    isolate = 2,    // a background task that opened the file directly
    main = 3,       // the application's own event loop
};

const EnumTable<LogRowSource> &enumTableOf(LogRowSource);

namespace LogRowSources {

// The member of a stored index; none and unknown indexes read as `unknown`.
LogRowSource fromIndex(qint64 index);

} // namespace LogRowSources
