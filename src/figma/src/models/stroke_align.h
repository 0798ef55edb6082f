/*
 * Maps stroke positions to and from their wire strings through one shared table, so "INSIDE" pairs
 * with StrokeAlign::inside.
 */
#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// Where a stroke lies against the layer's outline ("strokeAlign").
enum class StrokeAlign { inside, outside, center };

// Called with any StrokeAlign, it returns the same table; the argument serves only overload
// choice.
inline const WireTable<StrokeAlign> &enumTableOf(StrokeAlign)
{
    static const WireTable<StrokeAlign> table("StrokeAlign",
                                              {
                                                  {StrokeAlign::inside, "inside", {"INSIDE"}},
                                                  {StrokeAlign::outside, "outside", {"OUTSIDE"}},
                                                  {StrokeAlign::center, "center", {"CENTER"}},
                                              });
    return table;
}

} // namespace figma
