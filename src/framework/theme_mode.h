#pragma once

#include "framework/enum_table.h"

// Which of the two themes is shown: the one the platform's brightness asks for, or a fixed one.
// The preferences keep a fixed one by its name.
enum class ThemeMode { system, light, dark };

const EnumTable<ThemeMode> &enumTableOf(ThemeMode);
