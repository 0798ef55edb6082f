#pragma once

// Which of the two themes is shown: the one the platform's brightness asks for, or a fixed one.
enum class ThemeMode { system, light, dark };
