/*
 * Reads an ellipse with the vector's own field table, since it adds no fields; writing and
 * comparing are inherited from the vector.
 */
#include "figma/src/models/ellipse.h"

#include "figma/src/models/node_fields.h"

namespace figma {

std::shared_ptr<const Ellipse> Ellipse::fromJson(const Json &object)
{
    return fields::readNode<Ellipse>(object, fields::vectorSchema());
}

std::shared_ptr<const Ellipse> Ellipse::fromPull(JsonPull &json)
{
    return fields::readNode<Ellipse>(json, fields::vectorSchema());
}

} // namespace figma
