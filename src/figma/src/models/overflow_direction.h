/*
 * Ties the scrolling directions to the strings that stand for them in JSON, through one table
 * found by overload.
 */
#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// The directions in which a frame's content scrolls in a prototype ("overflowDirection").
enum class OverflowDirection {
    horizontalScrolling,
    verticalScrolling,
    horizontalVerticalScrolling
};

// The unnamed argument only picks the overload by its type; its value is not used.
inline const WireTable<OverflowDirection> &enumTableOf(OverflowDirection)
{
    static const WireTable<OverflowDirection> table(
        "OverflowDirection",
        {
            {OverflowDirection::horizontalScrolling,
             "horizontalScrolling",
             {"HORIZONTAL_SCROLLING"}},
            {OverflowDirection::verticalScrolling, "verticalScrolling", {"VERTICAL_SCROLLING"}},
            {OverflowDirection::horizontalVerticalScrolling,
             "horizontalVerticalScrolling",
             {"HORIZONTAL_AND_VERTICAL_SCROLLING"}},
        });
    // A reference is safe to hand out since the static table is built once, on the first call.
    return table;
}

} // namespace figma
