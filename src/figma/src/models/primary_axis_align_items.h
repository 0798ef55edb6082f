#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// How an auto-layout frame places its children along its layout direction
// ("primaryAxisAlignItems").
enum class PrimaryAxisAlignItems { min, center, max, spaceBetween };

inline const WireTable<PrimaryAxisAlignItems> &enumTableOf(PrimaryAxisAlignItems)
{
    static const WireTable<PrimaryAxisAlignItems> table(
        "PrimaryAxisAlignItems",
        {
            {PrimaryAxisAlignItems::min, "min", {"MIN"}},
            {PrimaryAxisAlignItems::center, "center", {"CENTER"}},
            {PrimaryAxisAlignItems::max, "max", {"MAX"}},
            {PrimaryAxisAlignItems::spaceBetween, "spaceBetween", {"SPACE_BETWEEN"}},
        });
    return table;
}

} // namespace figma
