/*
 * Defines an export size constraint as a kind and a number, together with the table that links
 * each kind to its text in the JSON.
 */
#pragma once

#include "figma/src/models/number.h"
#include "figma/src/models/wire_enum.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QString>

#include <optional>

namespace figma {

// What the value of an export size constraint measures.
enum class ConstraintType { scale, width, height };

// The unnamed parameter carries no data: its type alone picks this overload among the enumTableOf
// functions of the other enumerations.
inline const WireTable<ConstraintType> &enumTableOf(ConstraintType)
{
    static const WireTable<ConstraintType> table("ConstraintType",
                                                 {
                                                     {ConstraintType::scale, "scale", {"SCALE"}},
                                                     {ConstraintType::width, "width", {"WIDTH"}},
                                                     {ConstraintType::height, "height", {"HEIGHT"}},
                                                 });
    return table;
}

// The size constraint of an export setting.
struct Constraint
{
    std::optional<ConstraintType> type;
    // Means something only together with type: 2 is a factor under scale but a length under width.
    std::optional<Number> value;

    static Constraint fromJson(const Json &object);
    static Constraint fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const Constraint &other) const;
};

} // namespace figma
