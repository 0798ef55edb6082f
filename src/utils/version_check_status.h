#pragma once

#include <QString>

// Where the version check stands. `noNetwork`: the versions file could not be downloaded
// (no connection, time-out, an error status, an answer that is not a JSON object).
// `failed`: the file arrived but holds no usable entry for this platform. Both are failures
// and must not be shown as "up to date".
enum class VersionCheckStatus { unknown, checking, noNetwork, found, update, force, failed };

// "VersionCheckStatus." followed by the member's name.
QString versionCheckStatusText(VersionCheckStatus status);

// The build flavour; this build is production.
enum class Flavor { production };

// "Flavor." followed by the member's name.
QString flavorText(Flavor flavor);
