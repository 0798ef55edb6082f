#pragma once

#include "utils/extensions/date_time_range.h"

#include <QString>

namespace DateTimeRangeEx {

// Whether the time lies in the range: the start included, the end excluded.
bool contains(const DateTimeRange &range, const QDateTime &time);

// "Tomorrow at 9:30a for 1 hour, 30 minutes": the start's day and time and the length.
QString simpleSummary(const DateTimeRange &range,
                      const QDateTime &now = QDateTime::currentDateTime());

} // namespace DateTimeRangeEx
