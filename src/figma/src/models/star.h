#pragma once

#include "figma/src/models/vector.h"

namespace figma {

// A star shape. It has exactly the fields of a vector.
class Star : public Vector
{
public:
    static std::shared_ptr<const Star> fromJson(const Json &object);
    static std::shared_ptr<const Star> fromPull(JsonPull &json);
};

} // namespace figma
