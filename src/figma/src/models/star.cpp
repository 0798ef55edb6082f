/*
 * Reads star nodes from either JSON source with the shared vector table, since a star adds no
 * fields.
 */
#include "figma/src/models/star.h"

#include "figma/src/models/node_fields.h"

namespace figma {

std::shared_ptr<const Star> Star::fromJson(const Json &object)
{
    return fields::readNode<Star>(object, fields::vectorSchema());
}

std::shared_ptr<const Star> Star::fromPull(JsonPull &json)
{
    return fields::readNode<Star>(json, fields::vectorSchema());
}

} // namespace figma
