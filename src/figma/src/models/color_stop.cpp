/*
 * Reads, writes and compares one gradient stop through a table of two fields, leaving the nested
 * colour to the colour's own functions.
 */
#include "figma/src/models/color_stop.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &colorStopSchema()
{
    using namespace schema;
    // codec::Record checks that the value is an object, then calls Color::fromJson or
    // Color::fromPull to match the source being read, so a change to Color's fields needs none
    // here.
    static const auto table = schema::make<ColorStop>(
        "ColorStop", std::make_tuple(optional<codec::Real>("position", &ColorStop::position),
                                     optional<codec::Record<Color>>("color", &ColorStop::color)));
    return table;
}

} // namespace

ColorStop ColorStop::fromJson(const Json &object)
{
    ColorStop record;
    colorStopSchema().read(object, record);
    return record;
}

ColorStop ColorStop::fromPull(JsonPull &json)
{
    ColorStop record;
    colorStopSchema().read(json, record);
    return record;
}

Json ColorStop::toJson() const
{
    return colorStopSchema().write(*this);
}

bool ColorStop::operator==(const ColorStop &other) const
{
    return colorStopSchema().same(*this, other);
}

} // namespace figma
