/*
 * Ties each auto-layout direction to its JSON spelling.
 */
#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// The direction of a frame's auto layout ("layoutMode").
enum class LayoutMode { none, horizontal, vertical };

inline const WireTable<LayoutMode> &enumTableOf(LayoutMode)
{
    // `none` is a value of its own, spelled "NONE"; a frame without the key holds an empty
    // optional instead.
    static const WireTable<LayoutMode> table(
        "LayoutMode", {
                          {LayoutMode::none, "none", {"NONE"}},
                          {LayoutMode::horizontal, "horizontal", {"HORIZONTAL"}},
                          {LayoutMode::vertical, "vertical", {"VERTICAL"}},
                      });
    return table;
}

} // namespace figma
