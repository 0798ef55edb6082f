/*
 * Ties the three grid shapes to their JSON spellings.
 */
#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// The shape of a layout grid (`LayoutGrid` "pattern").
enum class LayoutPattern { columns, rows, grid };

inline const WireTable<LayoutPattern> &enumTableOf(LayoutPattern)
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid after the call.
    static const WireTable<LayoutPattern> table(
        "LayoutPattern", {
                             {LayoutPattern::columns, "columns", {"COLUMNS"}},
                             {LayoutPattern::rows, "rows", {"ROWS"}},
                             {LayoutPattern::grid, "grid", {"GRID"}},
                         });
    return table;
}

} // namespace figma
