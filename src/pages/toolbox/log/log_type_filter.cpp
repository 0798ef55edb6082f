/*
 * Decides which log types are shown and turns that choice into a query and a row total. Both are
 * derived on each call from `countList` and `off`, so nothing has to be refreshed when either
 * changes. Each counted type that is on lands in exactly one of two lists, as text or as stored
 * bytes, and the query carries both.
 */
#include "pages/toolbox/log/log_type_filter.h"

#include <algorithm>

namespace toolbox::log {

LogTypeFilter &LogTypeFilter::shared()
{
    static LogTypeFilter filter;
    return filter;
}

QStringList LogTypeFilter::allTypes() const
{
    QStringList types;
    types.reserve(qsizetype(countList.size()));
    for (const GetLogCountsListResult &count : countList)
        types.append(count.type);
    return types;
}

QStringList LogTypeFilter::typeList() const
{
    QStringList types;
    for (const GetLogCountsListResult &count : countList) {
        if (!count.stored && isOn(count))
            types.append(count.type);
    }
    return types;
}

QList<QByteArray> LogTypeFilter::storedTypeList() const
{
    QList<QByteArray> types;
    for (const GetLogCountsListResult &count : countList) {
        if (count.stored && isOn(count))
            types.append(*count.stored);
    }
    return types;
}

LogQuery LogTypeFilter::query() const
{
    LogQuery query;
    query.byId = true;
    query.typeList = typeList();
    query.storedTypes = storedTypeList();
    return query;
}

qint64 LogTypeFilter::totals() const
{
    qint64 sum = 0;
    for (const GetLogCountsListResult &count : countList) {
        if (isOn(count))
            sum += count.count;
    }
    return sum;
}

bool LogTypeFilter::allOff() const
{
    // Before any counts are read both lists are empty as well; the first test keeps that from
    // passing as everything switched off.
    return !countList.empty() && typeList().isEmpty() && storedTypeList().isEmpty();
}

void LogTypeFilter::setOn(const LogTypeKey &type, bool on)
{
    if (on)
        off.remove(type);
    else
        off.insert(type);
}

void LogTypeFilter::toggle()
{
    // Only counted types are looked at: a key in `off` without a count does not make this true.
    const bool anyOff = std::any_of(countList.begin(), countList.end(),
                                    [this](const GetLogCountsListResult &c) { return !isOn(c); });
    // With a and b counted and a off, this leaves both on; the next call finds none off and
    // switches both off.
    off.clear();
    if (anyOff)
        return;
    for (const GetLogCountsListResult &count : countList)
        off.insert(LogTypeKey::of(count));
}

void LogTypeFilter::reset()
{
    off.clear();
    countList.clear();
}

} // namespace toolbox::log
