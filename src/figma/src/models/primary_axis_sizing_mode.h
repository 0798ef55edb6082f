#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// How an auto-layout frame sizes along its layout direction ("primaryAxisSizingMode").
enum class PrimaryAxisSizingMode { fixed, auto_ };

inline const WireTable<PrimaryAxisSizingMode> &enumTableOf(PrimaryAxisSizingMode)
{
    static const WireTable<PrimaryAxisSizingMode> table(
        "PrimaryAxisSizingMode", {
                                     {PrimaryAxisSizingMode::fixed, "fixed", {"FIXED"}},
                                     {PrimaryAxisSizingMode::auto_, "auto", {"AUTO"}},
                                 });
    return table;
}

} // namespace figma
