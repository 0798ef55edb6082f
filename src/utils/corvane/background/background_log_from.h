#pragma once

#include "framework/enum_table.h"

// Where a run of periodic work came from; its record carries the one-letter form.
enum class BackgroundLogFrom {
    foreground, // the service client's update loop in the running application
    background, // a background task while the application's background port is registered
    standAlone, // a background task with no running application
};

struct BackgroundLogFromInfo
{
    const char *json; // "f", "b" or "s"
};

const EnumTable<BackgroundLogFrom, BackgroundLogFromInfo> &enumTableOf(BackgroundLogFrom);

namespace BackgroundLogFroms {
QString json(BackgroundLogFrom from);
}
