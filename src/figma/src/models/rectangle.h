#pragma once

#include "figma/src/models/vector.h"

namespace figma {

// A rectangle. Its corner radius keeps the number as it came (a frame's is a real).
class Rectangle : public Vector
{
public:
    std::optional<Number> cornerRadius;
    std::optional<QList<Number>> rectangleCornerRadii;

    static std::shared_ptr<const Rectangle> fromJson(const Json &object);
    static std::shared_ptr<const Rectangle> fromPull(JsonPull &json);
    Json toJson() const override;
    bool equals(const Node &other) const override;
};

} // namespace figma
