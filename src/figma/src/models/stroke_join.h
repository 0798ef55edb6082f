/*
 * Pairs the stroke corner styles with their wire strings in one table.
 */
#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// The corners of a stroke ("strokeJoin").
enum class StrokeJoin { miter, bevel, round };

inline const WireTable<StrokeJoin> &enumTableOf(StrokeJoin)
{
    // A function-local static is initialized once, even with concurrent first calls, and the
    // returned reference stays valid until static destruction.
    static const WireTable<StrokeJoin> table("StrokeJoin",
                                             {
                                                 {StrokeJoin::miter, "miter", {"MITER"}},
                                                 {StrokeJoin::bevel, "bevel", {"BEVEL"}},
                                                 {StrokeJoin::round, "round", {"ROUND"}},
                                             });
    return table;
}

} // namespace figma
