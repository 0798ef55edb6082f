/*
 * Converts style metadata to and from JSON and compares two styles, using one field table for
 * every direction.
 */
#include "figma/src/models/service/style.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &styleSchema()
{
    using namespace schema;
    // Unlike its text neighbours, "style_type" goes through the enum codec, so the member holds a
    // StyleType and its accepted strings are kept with that enum.
    static const auto table = schema::make<Style>(
        "Style",
        std::make_tuple(optional<codec::Text>("key", &Style::key),
                        optional<codec::Text>("name", &Style::name),
                        optional<codec::Text>("description", &Style::description),
                        optional<codec::Enum<StyleType>>("style_type", &Style::styleType)));
    return table;
}

} // namespace

Style Style::fromJson(const Json &object)
{
    Style record;
    styleSchema().read(object, record);
    return record;
}

Style Style::fromPull(JsonPull &json)
{
    Style record;
    styleSchema().read(json, record);
    return record;
}

Json Style::toJson() const
{
    return styleSchema().write(*this);
}

bool Style::operator==(const Style &other) const
{
    return styleSchema().same(*this, other);
}

} // namespace figma
