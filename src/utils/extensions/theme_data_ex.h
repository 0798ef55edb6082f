#pragma once

#include "framework/theme_data.h"

namespace ThemeDataEx {

// The theme's colour scheme is of the dark brightness.
inline bool isDark(const ThemeData &theme)
{
    return theme.colorScheme.brightness == Brightness::dark;
}

} // namespace ThemeDataEx
