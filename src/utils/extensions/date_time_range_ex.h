#pragma once

#include "utils/extensions/date_time_range.h"

#include <QString>

namespace DateTimeRangeEx {

// Whether the time lies in the range: the start included, the end excluded.
bool contains(const DateTimeRange &range, const QDateTime &time);

} // namespace DateTimeRangeEx
