#pragma once

#include "figma/src/models/vector.h"

namespace figma {

// An ellipse or arc. It has exactly the fields of a vector.
class Ellipse : public Vector
{
public:
    static std::shared_ptr<const Ellipse> fromJson(const Json &object);
    static std::shared_ptr<const Ellipse> fromPull(JsonPull &json);
};

} // namespace figma
