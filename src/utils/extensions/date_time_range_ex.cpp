#include "utils/extensions/date_time_range_ex.h"

namespace DateTimeRangeEx {

bool contains(const DateTimeRange &range, const QDateTime &time)
{
    return time >= range.start && time < range.end;
}

} // namespace DateTimeRangeEx
