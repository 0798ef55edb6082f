#pragma once

#include "figma/src/models/vector.h"

namespace figma {

// A straight line. It has exactly the fields of a vector.
class Line : public Vector
{
public:
    static std::shared_ptr<const Line> fromJson(const Json &object);
    static std::shared_ptr<const Line> fromPull(JsonPull &json);
};

} // namespace figma
