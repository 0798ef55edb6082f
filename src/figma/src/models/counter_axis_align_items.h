#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// How an auto-layout frame places its children across its layout direction
// ("counterAxisAlignItems").
enum class CounterAxisAlignItems { min, center, max };

inline const WireTable<CounterAxisAlignItems> &enumTableOf(CounterAxisAlignItems)
{
    static const WireTable<CounterAxisAlignItems> table(
        "CounterAxisAlignItems", {
                                     {CounterAxisAlignItems::min, "min", {"MIN"}},
                                     {CounterAxisAlignItems::center, "center", {"CENTER"}},
                                     {CounterAxisAlignItems::max, "max", {"MAX"}},
                                 });
    return table;
}

} // namespace figma
