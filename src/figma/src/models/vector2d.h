#pragma once

#include "figma/src/models/number.h"
#include "utils/extensions/json.h"

#include <QString>

#include <optional>

namespace figma {

// A point or size in the plane; both coordinates are required and kept as they came.
struct Vector2D
{
    Number x;
    Number y;

    static Vector2D fromJson(const Json &object);
    Json toJson() const;
    bool operator==(const Vector2D &other) const;
};

} // namespace figma
