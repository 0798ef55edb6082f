#pragma once

#include "figma/src/models/vector.h"

namespace figma {

// A regular polygon. It has exactly the fields of a vector.
class RegularPolygon : public Vector
{
public:
    static std::shared_ptr<const RegularPolygon> fromJson(const Json &object);
    static std::shared_ptr<const RegularPolygon> fromPull(JsonPull &json);
};

} // namespace figma
