#pragma once

#include "database/data_value.h"
#include "utils/extensions/json.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

// What a diagnostic log row holds besides its type.
struct LogEntryOptions
{
    DataValue data; // none when null
    // The data as JSON, in place of `data`: read only on the database's thread, where the row's
    // text is made. For a large record (the client database's download row, its thousands of
    // projects), whose conversion would hold the user-interface thread for a long stretch.
    std::shared_ptr<const Json> jsonData;
    DataValue error;              // none when null; not a map: stored as {"err": text}
    bool pure = false;            // data as plain JSON instead of tagged JSON
    std::optional<QString> stack; // kept only together with an error
    std::optional<QDateTime> ts;  // now when none
    std::optional<qint64> value;
};
