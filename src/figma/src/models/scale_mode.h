/*
 * Ties the ways an image can fill its layer to their upper-case wire strings, in a table built on
 * the first call and shared afterwards.
 */
#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// How an image paint fills its layer (`Paint` "scaleMode").
enum class ScaleMode { fill, fit, tile, stretch };

// The unnamed argument only selects the overload by its type; its value is never read.
inline const WireTable<ScaleMode> &enumTableOf(ScaleMode)
{
    static const WireTable<ScaleMode> table("ScaleMode",
                                            {
                                                {ScaleMode::fill, "fill", {"FILL"}},
                                                {ScaleMode::fit, "fit", {"FIT"}},
                                                {ScaleMode::tile, "tile", {"TILE"}},
                                                {ScaleMode::stretch, "stretch", {"STRETCH"}},
                                            });
    return table;
}

} // namespace figma
