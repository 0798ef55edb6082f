/*
 * Converts a rectangle's position and size to and from JSON and compares two rectangles through
 * one field table.
 */
#include "figma/src/models/size_rectangle.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &sizeRectangleSchema()
{
    using namespace schema;
    // Each number is read on its own and may be absent, so users must check width and height
    // separately from x and y. Unlike a corner radius, which keeps its number as it came, these
    // four are held as doubles.
    static const auto table = schema::make<SizeRectangle>(
        "SizeRectangle", std::make_tuple(optional<codec::Real>("x", &SizeRectangle::x),
                                         optional<codec::Real>("y", &SizeRectangle::y),
                                         optional<codec::Real>("width", &SizeRectangle::width),
                                         optional<codec::Real>("height", &SizeRectangle::height)));
    return table;
}

} // namespace

SizeRectangle SizeRectangle::fromJson(const Json &object)
{
    SizeRectangle record;
    sizeRectangleSchema().read(object, record);
    return record;
}

SizeRectangle SizeRectangle::fromPull(JsonPull &json)
{
    SizeRectangle record;
    sizeRectangleSchema().read(json, record);
    return record;
}

Json SizeRectangle::toJson() const
{
    return sizeRectangleSchema().write(*this);
}

bool SizeRectangle::operator==(const SizeRectangle &other) const
{
    return sizeRectangleSchema().same(*this, other);
}

} // namespace figma
