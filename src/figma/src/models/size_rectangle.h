#pragma once

#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QString>

#include <optional>

namespace figma {

// A rectangle in absolute coordinates (a layer's bounding box).
struct SizeRectangle
{
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> width;
    std::optional<double> height;

    static SizeRectangle fromJson(const Json &object);
    static SizeRectangle fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const SizeRectangle &other) const;
};

} // namespace figma
