/*
 * Turns the origin of a run into its one-letter form through a table built on first use:
 * foreground gives "f".
 */
#include "utils/corvane/background/background_log_from.h"

const EnumTable<BackgroundLogFrom, BackgroundLogFromInfo> &enumTableOf(BackgroundLogFrom)
{
    using F = BackgroundLogFrom;
    // Static because callers get a reference, which must outlive the call.
    static const EnumTable<BackgroundLogFrom, BackgroundLogFromInfo> table(
        "BackgroundLogFrom", {
                                 {F::foreground, "foreground", {"f"}},
                                 {F::background, "background", {"b"}},
                                 {F::standAlone, "standAlone", {"s"}},
                             });
    return table;
}

QString BackgroundLogFroms::json(BackgroundLogFrom from)
{
    return QString::fromLatin1(enumTable<BackgroundLogFrom>().info(from).json);
}
