/*
 * Collects date ranges and merges them lazily. Adding only appends and clears a flag; each reader
 * calls merge first, which sorts and folds the list in place, so a const read can rewrite it. A
 * reference from the index operator therefore holds only until ranges are added and read again.
 */
#include "utils/extensions/sorted_date_range.h"

#include <algorithm>
#include <stdexcept>

void SortedDateRange::add(const Range &range)
{
    m_ranges.append(range);
    m_merged = false;
}

qsizetype SortedDateRange::length() const
{
    merge();
    return m_ranges.size();
}

const SortedDateRange::Range &SortedDateRange::operator[](qsizetype index) const
{
    merge();
    if (index < 0 || index >= m_ranges.size())
        throw std::out_of_range("SortedDateRange: index out of range");
    return m_ranges.at(index);
}

QList<QDateTime> SortedDateRange::dateTimeList() const
{
    merge();
    QList<QDateTime> list;
    list.reserve(m_ranges.size() * 2);
    for (const Range &range : m_ranges)
        list << range.start << range.end;
    return list;
}

void SortedDateRange::merge() const
{
    if (m_merged)
        return;
    m_merged = true;
    if (m_ranges.size() < 2)
        return;
    QList<Range> sorted = m_ranges;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Range &a, const Range &b) {
        return a.start.toMSecsSinceEpoch() < b.start.toMSecsSinceEpoch();
    });
    m_ranges.clear();
    m_ranges.append(sorted.first());
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        const Range &next = sorted.at(i);
        Range &last = m_ranges.last();
        const qint64 lastEnd = last.end.toMSecsSinceEpoch();
        // Strictly less, so touching ranges join: 1-3 and 3-5 become 1-5, while 1-3 and 4-5 stay
        // apart.
        if (lastEnd < next.start.toMSecsSinceEpoch())
            m_ranges.append(next);
        else if (lastEnd < next.end.toMSecsSinceEpoch())
            last.end = next.end;
        // Otherwise the next range lies inside the last one.
    }
}
