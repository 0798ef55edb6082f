#pragma once

#include <QString>

// Time-based unique identifiers (version 1) in their standard text form, 36 lower-case
// characters ("1b4e28ba-2fa1-11d2-883f-0016d3cca427"). A posted chat message carries one so
// the server can tell a repeated delivery of the same post.
namespace TimeUuid {

QString generate();

} // namespace TimeUuid
