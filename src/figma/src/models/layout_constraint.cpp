/*
 * Reads, writes and compares a layer's resize constraints through a single table of two optional
 * keys, so that the operations agree on the fields.
 */
#include "figma/src/models/layout_constraint.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &layoutConstraintSchema()
{
    using namespace schema;
    static const auto table = schema::make<LayoutConstraint>(
        "LayoutConstraint", std::make_tuple(optional<codec::Enum<VerticalConstraint>>(
                                                "vertical", &LayoutConstraint::vertical),
                                            optional<codec::Enum<HorizontalConstraint>>(
                                                "horizontal", &LayoutConstraint::horizontal)));
    return table;
}

} // namespace

LayoutConstraint LayoutConstraint::fromJson(const Json &object)
{
    // Begins with both members none, and the table fills it in place. A ReadError passes through
    // to the caller, who then gets no half-read record.
    LayoutConstraint record;
    layoutConstraintSchema().read(object, record);
    return record;
}

LayoutConstraint LayoutConstraint::fromPull(JsonPull &json)
{
    LayoutConstraint record;
    layoutConstraintSchema().read(json, record);
    return record;
}

Json LayoutConstraint::toJson() const
{
    return layoutConstraintSchema().write(*this);
}

// Goes by the table, so a member added to the struct but not to the table would not count here.
bool LayoutConstraint::operator==(const LayoutConstraint &other) const
{
    return layoutConstraintSchema().same(*this, other);
}

} // namespace figma
