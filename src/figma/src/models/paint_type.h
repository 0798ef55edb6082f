/*
 * Ties the kinds of paint to their JSON strings, such as gradientLinear to GRADIENT_LINEAR,
 * through one table found by overload.
 */
#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// The kind of a fill or stroke (`Paint` "type").
enum class PaintType {
    solid,
    gradientLinear,
    gradientRadial,
    gradientAngular,
    gradientDiamond,
    image,
    emoji
};

// Called with any PaintType value, since the parameter serves only to choose this overload among
// those of the other enumerations.
inline const WireTable<PaintType> &enumTableOf(PaintType)
{
    // Initialised once, on the first call, even when several threads arrive together.
    static const WireTable<PaintType> table(
        "PaintType", {
                         {PaintType::solid, "solid", {"SOLID"}},
                         {PaintType::gradientLinear, "gradientLinear", {"GRADIENT_LINEAR"}},
                         {PaintType::gradientRadial, "gradientRadial", {"GRADIENT_RADIAL"}},
                         {PaintType::gradientAngular, "gradientAngular", {"GRADIENT_ANGULAR"}},
                         {PaintType::gradientDiamond, "gradientDiamond", {"GRADIENT_DIAMOND"}},
                         {PaintType::image, "image", {"IMAGE"}},
                         {PaintType::emoji, "emoji", {"EMOJI"}},
                     });
    return table;
}

} // namespace figma
