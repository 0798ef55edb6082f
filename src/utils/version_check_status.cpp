/*
 * Pairs each enumerator with its text, one table per enum; the unnamed argument's value goes
 * unread, its type alone picks the overload.
 */
#include "utils/version_check_status.h"

const EnumTable<VersionCheckStatus> &enumTableOf(VersionCheckStatus)
{
    // Built once, on the first call, and shared from then on, so the returned reference stays
    // valid. A new enumerator needs a row here too.
    static const EnumTable<VersionCheckStatus> table(
        "VersionCheckStatus", {
                                  {VersionCheckStatus::unknown, "unknown"},
                                  {VersionCheckStatus::checking, "checking"},
                                  {VersionCheckStatus::noNetwork, "noNetwork"},
                                  {VersionCheckStatus::found, "found"},
                                  {VersionCheckStatus::update, "update"},
                                  {VersionCheckStatus::force, "force"},
                                  {VersionCheckStatus::failed, "failed"},
                              });
    return table;
}

const EnumTable<Flavor> &enumTableOf(Flavor)
{
    static const EnumTable<Flavor> table("Flavor", {{Flavor::production, "production"}});
    return table;
}
