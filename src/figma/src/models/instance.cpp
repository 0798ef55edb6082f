/*
 * Reads, writes and compares instances by the frame's fields under `instanceScope`, with
 * "componentId" added at the end of the table.
 */
#include "figma/src/models/instance.h"

#include "figma/src/models/node_fields.h"

namespace figma {

namespace {

const auto &instanceSchema()
{
    static const auto table = schema::make<Instance>(
        "Instance",
        std::tuple_cat(fields::frameFields(), std::make_tuple(schema::optional<codec::Text>(
                                                  "componentId", &Instance::componentId))),
        fields::instanceScope);
    return table;
}

} // namespace

std::shared_ptr<const Instance> Instance::fromJson(const Json &object)
{
    return fields::readNode<Instance>(object, instanceSchema());
}

std::shared_ptr<const Instance> Instance::fromPull(JsonPull &json)
{
    return fields::readNode<Instance>(json, instanceSchema());
}

Json Instance::toJson() const
{
    return instanceSchema().write(*this);
}

// Overrides the frame's comparison, whose table has no "componentId": by that one, two instances
// alike in all but their component would count as equal.
bool Instance::equals(const Node &other) const
{
    return fields::sameNode(*this, other, instanceSchema());
}

} // namespace figma
