#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// How an auto-layout frame sizes across its layout direction ("counterAxisSizingMode").
enum class CounterAxisSizingMode { fixed, auto_ };

inline const WireTable<CounterAxisSizingMode> &enumTableOf(CounterAxisSizingMode)
{
    static const WireTable<CounterAxisSizingMode> table(
        "CounterAxisSizingMode", {
                                     {CounterAxisSizingMode::fixed, "fixed", {"FIXED"}},
                                     {CounterAxisSizingMode::auto_, "auto", {"AUTO"}},
                                 });
    return table;
}

} // namespace figma
