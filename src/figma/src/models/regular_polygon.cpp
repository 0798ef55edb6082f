/*
 * Reads regular polygon nodes from parsed JSON or a pull reader, borrowing the shared vector table
 * because the type adds no fields.
 */
#include "figma/src/models/regular_polygon.h"

#include "figma/src/models/node_fields.h"

namespace figma {

std::shared_ptr<const RegularPolygon> RegularPolygon::fromJson(const Json &object)
{
    return fields::readNode<RegularPolygon>(object, fields::vectorSchema());
}

std::shared_ptr<const RegularPolygon> RegularPolygon::fromPull(JsonPull &json)
{
    return fields::readNode<RegularPolygon>(json, fields::vectorSchema());
}

} // namespace figma
