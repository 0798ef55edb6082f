/*
 * Reads and writes BooleanOperation nodes through a single schema. Both readers, from a parsed
 * Json object and from a JsonPull, and the writer use that table, so a field added to it takes
 * effect in all three.
 */
#include "figma/src/models/boolean_operation.h"

#include "figma/src/models/node_fields.h"

namespace figma {

namespace {

const auto &booleanOperationSchema()
{
    using namespace schema;
    // The shared vector fields come first in the tuple, followed by the two this node adds,
    // "children" and "operation".
    static const auto table = schema::make<BooleanOperation>(
        "BooleanOperation",
        std::tuple_cat(fields::vectorFields(),
                       std::make_tuple(uncompared(optional<codec::Children>(
                                           "children", &BooleanOperation::children)),
                                       uncompared(optional<codec::Enum<Operation>>(
                                           "operation", &BooleanOperation::operation)))));
    return table;
}

} // namespace

std::shared_ptr<const BooleanOperation> BooleanOperation::fromJson(const Json &object)
{
    return fields::readNode<BooleanOperation>(object, booleanOperationSchema());
}

std::shared_ptr<const BooleanOperation> BooleanOperation::fromPull(JsonPull &json)
{
    return fields::readNode<BooleanOperation>(json, booleanOperationSchema());
}

Json BooleanOperation::toJson() const
{
    return booleanOperationSchema().write(*this);
}

} // namespace figma
