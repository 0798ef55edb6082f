/*
 * Pairs each theme mode with its name in one table, built on the first call and shared by the
 * later ones.
 */
#include "framework/theme_mode.h"

const EnumTable<ThemeMode> &enumTableOf(ThemeMode)
{
    static const EnumTable<ThemeMode> table("ThemeMode", {
                                                             {ThemeMode::system, "system"},
                                                             {ThemeMode::light, "light"},
                                                             {ThemeMode::dark, "dark"},
                                                         });
    return table;
}
