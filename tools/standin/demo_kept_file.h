#pragma once

#include "utils/extensions/json.h"

#include <QString>

#include <optional>

// The file a part of the stand-in keeps the client's changes of its demo data in, from one run
// to the next.
namespace DemoKeptFile {

// What `path` holds: none when nothing was kept there yet; a discarded value when the file
// cannot be read or is not JSON, which the caller refuses with any other damage.
std::optional<Json> read(const QString &path);

// Writes `kept` to `path` whole or not at all (a run stopped halfway leaves the file before);
// says so on stderr when it cannot.
void write(const QString &path, const Json &kept);

} // namespace DemoKeptFile
