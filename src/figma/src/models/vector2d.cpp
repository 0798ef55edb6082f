/*
 * Reads, writes and compares a pair of coordinates through one schema of two required numbers,
 * built on first use.
 */
#include "figma/src/models/vector2d.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &vector2DSchema()
{
    using namespace schema;
    // Both entries are `required`, unlike the `optional` ones of a text style, so the struct can
    // hold plain numbers with no empty state.
    static const auto table = schema::make<Vector2D>(
        "Vector2D", std::make_tuple(required<codec::AnyNumber>("x", &Vector2D::x),
                                    required<codec::AnyNumber>("y", &Vector2D::y)));
    return table;
}

} // namespace

Vector2D Vector2D::fromJson(const Json &object)
{
    Vector2D record;
    vector2DSchema().read(object, record);
    return record;
}

Vector2D Vector2D::fromPull(JsonPull &json)
{
    Vector2D record;
    vector2DSchema().read(json, record);
    return record;
}

Json Vector2D::toJson() const
{
    return vector2DSchema().write(*this);
}

bool Vector2D::operator==(const Vector2D &other) const
{
    return vector2DSchema().same(*this, other);
}

} // namespace figma
