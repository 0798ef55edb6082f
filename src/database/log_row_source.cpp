/*
 * Links the log sources to their names and turns a stored number back into a source, through one
 * table built on first use and shared by later calls.
 */
#include "database/log_row_source.h"

const EnumTable<LogRowSource> &enumTableOf(LogRowSource)
{
    static const EnumTable<LogRowSource> table("LogRowSource",
                                               {
                                                   {LogRowSource::unknown, "unknown"},
                                                   {LogRowSource::standAlone, "standAlone"},
                                                   {LogRowSource::isolate, "isolate"},
                                                   {LogRowSource::main, "main"},
                                               });
    return table;
}

LogRowSource LogRowSources::fromIndex(qint64 index)
{
    // A number without a member, such as 9, reads as `unknown` instead of failing.
    return enumTable<LogRowSource>().fromIndex(index).value_or(LogRowSource::unknown);
}
