#pragma once

#include <QString>

#include <chrono>

// Stand-ins for the shared duration texts used by the database's notes and report rows.
namespace DurationText {

// The compact form with seconds and milliseconds ("1s 500ms").
QString precise(std::chrono::microseconds d);
// The words form with seconds ("1 minute, 1 second").
QString longWithSeconds(std::chrono::microseconds d);

} // namespace DurationText
