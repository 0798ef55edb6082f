/*
 * Turns a colour into JSON and back, and compares two colours, through one table that ties each
 * member name to its field.
 */
#include "figma/src/models/color.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &colorSchema()
{
    using namespace schema;
    // codec::Real takes integers as well, so a component sent as 1 is held as 1.0.
    static const auto table =
        schema::make<Color>("Color", std::make_tuple(optional<codec::Real>("r", &Color::r),
                                                     optional<codec::Real>("g", &Color::g),
                                                     optional<codec::Real>("b", &Color::b),
                                                     optional<codec::Real>("a", &Color::a)));
    return table;
}

} // namespace

Color Color::fromJson(const Json &object)
{
    Color record;
    colorSchema().read(object, record);
    return record;
}

Color Color::fromPull(JsonPull &json)
{
    Color record;
    colorSchema().read(json, record);
    return record;
}

Json Color::toJson() const
{
    return colorSchema().write(*this);
}

// Components are compared exactly as doubles, with no tolerance for rounding.
bool Color::operator==(const Color &other) const
{
    return colorSchema().same(*this, other);
}

} // namespace figma
