/*
 * Reads, writes and compares a canvas node through a single table of its fields. Both readers, the
 * writer and the comparison pass the same table on, so adding a field there brings it into all
 * four at once.
 */
#include "figma/src/models/canvas.h"

#include "figma/src/models/node_fields.h"

namespace figma {

namespace {

const auto &canvasSchema()
{
    using namespace schema;
    // tuple_cat puts the shared node fields before the canvas's own four. The table is static,
    // built on the first call and reused afterwards.
    static const auto table = schema::make<Canvas>(
        "Canvas",
        std::tuple_cat(
            fields::nodeBase(),
            std::make_tuple(
                optional<codec::Children>("children", &Canvas::children),
                optional<codec::Record<Color>>("backgroundColor", &Canvas::backgroundColor),
                optional<codec::Text>("prototypeStartNodeID", &Canvas::prototypeStartNodeID),
                optional<codec::List<codec::Record<ExportSetting>>>("exportSettings",
                                                                    &Canvas::exportSettings))));
    return table;
}

} // namespace

std::shared_ptr<const Canvas> Canvas::fromJson(const Json &object)
{
    return fields::readNode<Canvas>(object, canvasSchema());
}

std::shared_ptr<const Canvas> Canvas::fromPull(JsonPull &json)
{
    return fields::readNode<Canvas>(json, canvasSchema());
}

Json Canvas::toJson() const
{
    return canvasSchema().write(*this);
}

bool Canvas::equals(const Node &other) const
{
    return fields::sameNode(*this, other, canvasSchema());
}

} // namespace figma
