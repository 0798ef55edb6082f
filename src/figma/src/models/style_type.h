/*
 * Names the kinds of published style and pairs them with upper-case wire strings, as style
 * metadata uses them.
 */
#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// The kind of a published style (`Style` "style_type").
enum class StyleType { fill, text, effect, grid };

inline const WireTable<StyleType> &enumTableOf(StyleType)
{
    // These strings are separate from the lower-case keys of StyleTypeKey: "FILL" belongs here,
    // "fill" there.
    static const WireTable<StyleType> table("StyleType",
                                            {
                                                {StyleType::fill, "fill", {"FILL"}},
                                                {StyleType::text, "text", {"TEXT"}},
                                                {StyleType::effect, "effect", {"EFFECT"}},
                                                {StyleType::grid, "grid", {"GRID"}},
                                            });
    return table;
}

} // namespace figma
