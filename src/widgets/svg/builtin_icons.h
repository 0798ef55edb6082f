#pragma once

#include <QString>

// Where the icon sets find the pictures of their built-in icons.
namespace BuiltinIcons {

// The SVG text of a built-in icon, compiled in as "assets/svg/icons/<set>/<member>.svg";
// empty when the picture is missing.
QString text(const QString &set, const QString &member);

} // namespace BuiltinIcons
