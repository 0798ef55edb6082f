#include "figma/src/models/frame.h"

#include "figma/src/models/node_fields.h"

namespace figma {

namespace {

const auto &frameSchema()
{
    static const auto table =
        schema::make<Frame>("Frame", fields::frameFields(), fields::frameScope);
    return table;
}

} // namespace

std::shared_ptr<const Frame> Frame::fromJson(const Json &object)
{
    return fields::readNode<Frame>(object, frameSchema());
}

std::shared_ptr<const Frame> Frame::fromPull(JsonPull &json)
{
    return fields::readNode<Frame>(json, frameSchema());
}

Json Frame::toJson() const
{
    return frameSchema().write(*this);
}

// Groups compare by this too: the fields they do not read are none on both sides.
bool Frame::equals(const Node &other) const
{
    return fields::sameNode(*this, other, frameSchema());
}

} // namespace figma
