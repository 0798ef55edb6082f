#pragma once

#include "utils/extensions/json.h"

#include <QString>

#include <optional>

// The file a part of the stand-in keeps the client's changes of its demo data in, from one run
// to the next.
namespace DemoKeptFile {

// What `path` holds: none when nothing was kept there yet. Throws DemoKeptDamage
// (demo_kept_record.h) when the file cannot be read or is not JSON as the client reads it
// (`readJson`: no deeper than it takes an answer), which the caller refuses with any other
// damage.
std::optional<Json> read(const QString &path);

// Writes `kept` to `path` whole or not at all (a run stopped halfway leaves the file before);
// says so on stderr when it cannot.
void write(const QString &path, const Json &kept);

// How the stand-in refuses the file at `path` for `damage`: the file's name and what is wrong.
QString refusal(const QString &path, const std::exception &damage);

} // namespace DemoKeptFile
