/*
 * Reads and writes groups by the frame's key table narrowed to `groupScope` (2). Entries marked
 * `notGroup` carry 1 | 4 = 5, which lacks that bit, so groups leave them out.
 */
#include "figma/src/models/group.h"

#include "figma/src/models/node_fields.h"

namespace figma {

namespace {

const auto &groupSchema()
{
    static const auto table =
        schema::make<Frame>("Group", fields::frameFields(), fields::groupScope);
    return table;
}

} // namespace

std::shared_ptr<const Group> Group::fromJson(const Json &object)
{
    return fields::readNode<Group>(object, groupSchema());
}

std::shared_ptr<const Group> Group::fromPull(JsonPull &json)
{
    return fields::readNode<Group>(json, groupSchema());
}

Json Group::toJson() const
{
    return groupSchema().write(*this);
}

} // namespace figma
