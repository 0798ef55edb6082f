/*
 * Pairs a vertical and a horizontal resize rule for a layer, each an enum with its own table of
 * JSON spellings. `LayoutConstraint` holds the two as optionals, and its readers, writer and
 * comparison share one key table.
 */
#pragma once

#include "figma/src/models/wire_enum.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QString>

#include <optional>

namespace figma {

// How a layer keeps its vertical place when its parent resizes.
enum class VerticalConstraint { top, bottom, center, topBottom, scale };

// The argument's type selects the table and its value is ignored. This keeps the "CENTER" and
// "SCALE" of this enum apart from the same spellings in the horizontal one.
inline const WireTable<VerticalConstraint> &enumTableOf(VerticalConstraint)
{
    static const WireTable<VerticalConstraint> table(
        "VerticalConstraint", {
                                  {VerticalConstraint::top, "top", {"TOP"}},
                                  {VerticalConstraint::bottom, "bottom", {"BOTTOM"}},
                                  {VerticalConstraint::center, "center", {"CENTER"}},
                                  {VerticalConstraint::topBottom, "topBottom", {"TOP_BOTTOM"}},
                                  {VerticalConstraint::scale, "scale", {"SCALE"}},
                              });
    return table;
}

// How a layer keeps its horizontal place when its parent resizes.
enum class HorizontalConstraint { left, right, center, leftRight, scale };

inline const WireTable<HorizontalConstraint> &enumTableOf(HorizontalConstraint)
{
    // The spelling cannot be had by upper-casing the enumerator: `leftRight` would give
    // "LEFTRIGHT", while the table holds "LEFT_RIGHT". A new enumerator therefore needs a row of
    // its own.
    static const WireTable<HorizontalConstraint> table(
        "HorizontalConstraint", {
                                    {HorizontalConstraint::left, "left", {"LEFT"}},
                                    {HorizontalConstraint::right, "right", {"RIGHT"}},
                                    {HorizontalConstraint::center, "center", {"CENTER"}},
                                    {HorizontalConstraint::leftRight, "leftRight", {"LEFT_RIGHT"}},
                                    {HorizontalConstraint::scale, "scale", {"SCALE"}},
                                });
    return table;
}

// How a layer resizes with its parent.
struct LayoutConstraint
{
    // The axes are independent: one may be none while the other is set, so test each before use.
    std::optional<VerticalConstraint> vertical;
    std::optional<HorizontalConstraint> horizontal;

    static LayoutConstraint fromJson(const Json &object);
    static LayoutConstraint fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const LayoutConstraint &other) const;
};

} // namespace figma
