/*
 * Carries a style's identifying texts and its kind, each optional, with conversions driven by one
 * field table.
 */
#pragma once

#include "figma/src/models/style_type.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QString>

#include <optional>

namespace figma {

// The metadata of a published style.
struct Style
{
    std::optional<QString> key;
    std::optional<QString> name;
    std::optional<QString> description;
    // Typed through the StyleType wire table, where "FILL" stands for StyleType::fill.
    std::optional<StyleType> styleType;

    static Style fromJson(const Json &object);
    static Style fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const Style &other) const;
};

} // namespace figma
