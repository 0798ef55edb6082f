#pragma once

#include "framework/enum_table.h"

// Where the version check stands. `noNetwork`: the versions file could not be downloaded
// (no connection, time-out, an error status, an answer that is not a JSON object).
// `failed`: the file arrived but holds no usable entry for this platform. Both are failures
// and must not be shown as "up to date".
enum class VersionCheckStatus { unknown, checking, noNetwork, found, update, force, failed };

const EnumTable<VersionCheckStatus> &enumTableOf(VersionCheckStatus);

// The build flavour; this build is production.
enum class Flavor { production };

const EnumTable<Flavor> &enumTableOf(Flavor);
