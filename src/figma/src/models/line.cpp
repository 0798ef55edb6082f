/*
 * Reads lines by the shared vector table, which fits because `Line` adds no fields to `Vector`.
 */
#include "figma/src/models/line.h"

#include "figma/src/models/node_fields.h"

namespace figma {

std::shared_ptr<const Line> Line::fromJson(const Json &object)
{
    return fields::readNode<Line>(object, fields::vectorSchema());
}

std::shared_ptr<const Line> Line::fromPull(JsonPull &json)
{
    return fields::readNode<Line>(json, fields::vectorSchema());
}

} // namespace figma
