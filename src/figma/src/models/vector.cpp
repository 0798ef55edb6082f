#include "figma/src/models/vector.h"

#include "figma/src/models/node_fields.h"

namespace figma {

std::shared_ptr<const Vector> Vector::fromJson(const Json &object)
{
    return fields::readNode<Vector>(object, fields::vectorSchema());
}

std::shared_ptr<const Vector> Vector::fromPull(JsonPull &json)
{
    return fields::readNode<Vector>(json, fields::vectorSchema());
}

Json Vector::toJson() const
{
    return fields::vectorSchema().write(*this);
}

// Stars, lines, ellipses, regular polygons and boolean operations compare by this too.
bool Vector::equals(const Node &other) const
{
    return fields::sameNode(*this, other, fields::vectorSchema());
}

} // namespace figma
