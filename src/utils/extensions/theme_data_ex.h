#pragma once

#include "framework/theme_data.h"

namespace ThemeDataEx {

// The theme is of the dark brightness.
inline bool isDark(const ThemeData &theme)
{
    return theme.brightness == Brightness::dark;
}

} // namespace ThemeDataEx
