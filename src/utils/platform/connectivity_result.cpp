/*
 * Ties each kind of network link to its text name in one table, built on the first call and kept
 * for the process.
 */
#include "utils/platform/connectivity_result.h"

// The unnamed argument only selects the overload by its enum type; its value is not read.
const EnumTable<ConnectivityResult> &enumTableOf(ConnectivityResult)
{
    static const EnumTable<ConnectivityResult> table(
        "ConnectivityResult", {
                                  {ConnectivityResult::bluetooth, "bluetooth"},
                                  {ConnectivityResult::wifi, "wifi"},
                                  {ConnectivityResult::ethernet, "ethernet"},
                                  {ConnectivityResult::mobile, "mobile"},
                                  {ConnectivityResult::none, "none"},
                                  {ConnectivityResult::vpn, "vpn"},
                                  {ConnectivityResult::other, "other"},
                              });
    return table;
}
