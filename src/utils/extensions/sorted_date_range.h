#pragma once

#include "utils/extensions/date_time_range.h"

#include <QDateTime>
#include <QList>

// The date ranges one load asks for, read back sorted by start with overlapping or touching
// ranges merged into one. Merging happens on the first read after a change.
class SortedDateRange
{
public:
    using Range = DateTimeRange;

    void add(const Range &range);

    qsizetype length() const;
    // Throws std::out_of_range for an index outside 0 .. length() - 1.
    const Range &operator[](qsizetype index) const;
    // start 1, end 1, start 2, end 2, ...
    QList<QDateTime> dateTimeList() const;

private:
    void merge() const;

    mutable QList<Range> m_ranges;
    mutable bool m_merged = true;
};
