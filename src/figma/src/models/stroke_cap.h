/*
 * Lists the shapes a stroke end can take and pairs them with their wire strings.
 */
#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// The ends of an open stroke ("strokeCap").
enum class StrokeCap { none, round, square, lineArrow, triangleArrow };

inline const WireTable<StrokeCap> &enumTableOf(StrokeCap)
{
    // Multi-word values differ by more than case: lineArrow pairs with "LINE_ARROW", so a wire
    // string cannot be had by upper-casing the name.
    static const WireTable<StrokeCap> table(
        "StrokeCap", {
                         {StrokeCap::none, "none", {"NONE"}},
                         {StrokeCap::round, "round", {"ROUND"}},
                         {StrokeCap::square, "square", {"SQUARE"}},
                         {StrokeCap::lineArrow, "lineArrow", {"LINE_ARROW"}},
                         {StrokeCap::triangleArrow, "triangleArrow", {"TRIANGLE_ARROW"}},
                     });
    return table;
}

} // namespace figma
