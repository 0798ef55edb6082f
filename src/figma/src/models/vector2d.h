#pragma once

#include "figma/src/models/number.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QString>

#include <optional>

namespace figma {

// A point or size in the plane; both coordinates are required and kept as they came.
struct Vector2D
{
    Number x;
    Number y;

    static Vector2D fromJson(const Json &object);
    static Vector2D fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const Vector2D &other) const;
};

} // namespace figma
