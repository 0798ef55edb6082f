/*
 * Reads, writes and compares an export size constraint through one static table that the readers,
 * the writer and operator== share.
 */
#include "figma/src/models/constraint.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &constraintSchema()
{
    using namespace schema;
    // codec::Enum accepts just the texts listed in enumTableOf, and AnyNumber keeps an integer as
    // an integer and a real as a real, so the value can be written back as it came.
    static const auto table = schema::make<Constraint>(
        "Constraint",
        std::make_tuple(optional<codec::Enum<ConstraintType>>("type", &Constraint::type),
                        optional<codec::AnyNumber>("value", &Constraint::value)));
    return table;
}

} // namespace

Constraint Constraint::fromJson(const Json &object)
{
    Constraint record;
    constraintSchema().read(object, record);
    return record;
}

Constraint Constraint::fromPull(JsonPull &json)
{
    Constraint record;
    constraintSchema().read(json, record);
    return record;
}

Json Constraint::toJson() const
{
    return constraintSchema().write(*this);
}

bool Constraint::operator==(const Constraint &other) const
{
    return constraintSchema().same(*this, other);
}

} // namespace figma
