#pragma once

#include "database/get_log_counts_list_result.h"
#include "database/log_query.h"
#include "pages/toolbox/log/log_type_key.h"

#include <QSet>
#include <QStringList>

#include <vector>

namespace toolbox::log {

// Which types of diagnostic log rows the log table shows: the types switched off, and the last
// read count of rows per type (largest first). The log table keeps one for the whole run of the
// program (`shared`), in memory only, so leaving the table and opening it again keeps them.
//
// A type not in `off` is on. Types are switched by what the log stores (`LogTypeKey`), not by
// the text they read as. The log's reader keeps "mark" rows as soon as two or more types are
// asked for, switched off or not.
class LogTypeFilter
{
public:
    static constexpr const char *markType = "mark";

    // The process-wide filter of the log table.
    static LogTypeFilter &shared();

    QSet<LogTypeKey> off;
    std::vector<GetLogCountsListResult> countList;

    // The types of `countList`, in its order.
    QStringList allTypes() const;
    // The types of `countList`, in its order, that are not in `off` (those the log holds as
    // text of valid UTF-8; the others are asked for by what the log holds, `storedTypeList`).
    QStringList typeList() const;
    QList<QByteArray> storedTypeList() const;
    // A read of the types that are on (newest first by id, as the table shows them).
    LogQuery query() const;
    // The sum of the counts of the types of `typeList`: the marks a read of two types or more
    // brings along although they are off are shown, not counted. 0 when every type is off.
    qint64 totals() const;
    // Types are known and every one is off: nothing is shown.
    bool allOff() const;

    bool isOn(const LogTypeKey &type) const { return !off.contains(type); }
    bool isOn(const GetLogCountsListResult &count) const { return isOn(LogTypeKey::of(count)); }
    void setOn(const LogTypeKey &type, bool on);
    // With any known type off, switches every type on; otherwise switches every known type off.
    void toggle();

    // Forgets the types switched off and the counts (tests).
    void reset();
};

} // namespace toolbox::log
