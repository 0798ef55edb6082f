#pragma once

#include "database/data_value.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What a diagnostic log row holds besides its type.
struct LogEntryOptions
{
    DataValue data;               // none when null
    DataValue error;              // none when null; not a map: stored as {"err": text}
    bool pure = false;            // data as plain JSON instead of tagged JSON
    std::optional<QString> stack; // kept only together with an error
    std::optional<QDateTime> ts;  // now when none
    std::optional<qint64> value;
};
