/*
 * Reads, writes and compares rectangle nodes through one field table, made of the shared vector
 * fields followed by the two corner fields. Both readers, the writer and the comparison take that
 * same table, so a new member needs an entry there to take part.
 */
#include "figma/src/models/rectangle.h"

#include "figma/src/models/node_fields.h"

namespace figma {

namespace {

const auto &rectangleSchema()
{
    using namespace schema;
    // The concatenation gives one flat list, so inherited and own fields are handled in a single
    // pass.
    static const auto table = schema::make<Rectangle>(
        "Rectangle",
        std::tuple_cat(
            fields::vectorFields(),
            std::make_tuple(optional<codec::AnyNumber>("cornerRadius", &Rectangle::cornerRadius),
                            optional<codec::List<codec::AnyNumber>>(
                                "rectangleCornerRadii", &Rectangle::rectangleCornerRadii))));
    return table;
}

} // namespace

std::shared_ptr<const Rectangle> Rectangle::fromJson(const Json &object)
{
    return fields::readNode<Rectangle>(object, rectangleSchema());
}

std::shared_ptr<const Rectangle> Rectangle::fromPull(JsonPull &json)
{
    return fields::readNode<Rectangle>(json, rectangleSchema());
}

Json Rectangle::toJson() const
{
    return rectangleSchema().write(*this);
}

bool Rectangle::equals(const Node &other) const
{
    return fields::sameNode(*this, other, rectangleSchema());
}

} // namespace figma
