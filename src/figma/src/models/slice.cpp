/*
 * Reads, writes and compares slice nodes through one table that joins the fields common to nodes
 * with the slice's own. The result of a read is a shared pointer to a const node.
 */
#include "figma/src/models/slice.h"

#include "figma/src/models/node_fields.h"

namespace figma {

namespace {

const auto &sliceSchema()
{
    using namespace schema;
    // Starts from the node base, not the vector fields, because a slice derives from Node
    // directly; its box, size and transform therefore have to be listed here. The transform keeps
    // its rows as nested lists.
    static const auto table = schema::make<Slice>(
        "Slice",
        std::tuple_cat(fields::nodeBase(),
                       std::make_tuple(optional<codec::List<codec::Record<ExportSetting>>>(
                                           "exportSettings", &Slice::exportSettings),
                                       optional<codec::Record<SizeRectangle>>(
                                           "absoluteBoundingBox", &Slice::absoluteBoundingBox),
                                       optional<codec::Record<Vector2D>>("size", &Slice::size),
                                       optional<codec::NumberRows>("relativeTransform",
                                                                   &Slice::relativeTransform))));
    return table;
}

} // namespace

std::shared_ptr<const Slice> Slice::fromJson(const Json &object)
{
    return fields::readNode<Slice>(object, sliceSchema());
}

std::shared_ptr<const Slice> Slice::fromPull(JsonPull &json)
{
    return fields::readNode<Slice>(json, sliceSchema());
}

Json Slice::toJson() const
{
    return sliceSchema().write(*this);
}

bool Slice::equals(const Node &other) const
{
    return fields::sameNode(*this, other, sliceSchema());
}

} // namespace figma
