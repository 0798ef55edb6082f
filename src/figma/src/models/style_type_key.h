#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// The member names of a node's "styles" object: which property a style reference
// stands for. Unlike every other wire string, these are lower case.
enum class StyleTypeKey { fill, fills, stroke, strokes, text, effect, grid };

inline const WireTable<StyleTypeKey> &enumTableOf(StyleTypeKey)
{
    static const WireTable<StyleTypeKey> table("StyleTypeKey",
                                               {
                                                   {StyleTypeKey::fill, "fill", {"fill"}},
                                                   {StyleTypeKey::fills, "fills", {"fills"}},
                                                   {StyleTypeKey::stroke, "stroke", {"stroke"}},
                                                   {StyleTypeKey::strokes, "strokes", {"strokes"}},
                                                   {StyleTypeKey::text, "text", {"text"}},
                                                   {StyleTypeKey::effect, "effect", {"effect"}},
                                                   {StyleTypeKey::grid, "grid", {"grid"}},
                                               });
    return table;
}

} // namespace figma
