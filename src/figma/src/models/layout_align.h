/*
 * Ties each alignment to its JSON spelling, such as `LayoutAlign::stretch` to "STRETCH", in one
 * table built on the first call.
 */
#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// Alignment of a layout grid ("alignment") and of a layer in auto layout ("layoutAlign").
enum class LayoutAlign { min, center, max, stretch, inherit };

// The parameter has no name because its value is not used: its type alone picks this overload
// among the `enumTableOf` functions of the other enums.
inline const WireTable<LayoutAlign> &enumTableOf(LayoutAlign)
{
    static const WireTable<LayoutAlign> table("LayoutAlign",
                                              {
                                                  {LayoutAlign::min, "min", {"MIN"}},
                                                  {LayoutAlign::center, "center", {"CENTER"}},
                                                  {LayoutAlign::max, "max", {"MAX"}},
                                                  {LayoutAlign::stretch, "stretch", {"STRETCH"}},
                                                  {LayoutAlign::inherit, "inherit", {"INHERIT"}},
                                              });
    return table;
}

} // namespace figma
