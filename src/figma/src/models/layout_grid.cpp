/*
 * Converts a frame's layout grids between JSON and `LayoutGrid`, and compares them, all by one
 * table of eight optional keys. Nested values have codecs of their own: the color is read as a
 * record, the pattern and the alignment as enums.
 */
#include "figma/src/models/layout_grid.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &layoutGridSchema()
{
    using namespace schema;
    // Each codec has to suit its member's type: "count" is an integer held in a `qint64`, while
    // the sizes and the offset are reals held in doubles.
    static const auto table = schema::make<LayoutGrid>(
        "LayoutGrid",
        std::make_tuple(optional<codec::Enum<LayoutPattern>>("pattern", &LayoutGrid::pattern),
                        optional<codec::Real>("sectionSize", &LayoutGrid::sectionSize),
                        optional<codec::Boolean>("visible", &LayoutGrid::visible),
                        optional<codec::Record<Color>>("color", &LayoutGrid::color),
                        optional<codec::Enum<LayoutAlign>>("alignment", &LayoutGrid::alignment),
                        optional<codec::Real>("gutterSize", &LayoutGrid::gutterSize),
                        optional<codec::Real>("offset", &LayoutGrid::offset),
                        optional<codec::Integer>("count", &LayoutGrid::count)));
    return table;
}

} // namespace

LayoutGrid LayoutGrid::fromJson(const Json &object)
{
    // A fresh record for each call, so a key missing from this grid cannot keep an earlier grid's
    // value.
    LayoutGrid record;
    layoutGridSchema().read(object, record);
    return record;
}

LayoutGrid LayoutGrid::fromPull(JsonPull &json)
{
    LayoutGrid record;
    layoutGridSchema().read(json, record);
    return record;
}

Json LayoutGrid::toJson() const
{
    return layoutGridSchema().write(*this);
}

bool LayoutGrid::operator==(const LayoutGrid &other) const
{
    return layoutGridSchema().same(*this, other);
}

} // namespace figma
