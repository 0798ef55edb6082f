/*
 * Reads, writes and compares a shadow or blur through one table of eight fields. Colour and offset
 * are nested records handled by their own types, and the two enumerations go through their wire
 * tables. All fields are optional except visible, which has a default.
 */
#include "figma/src/models/effect.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &effectSchema()
{
    using namespace schema;
    // The true given for visible repeats the initial value in the struct; the two must stay the
    // same, or an effect built in code and one read without the member would differ.
    static const auto table = schema::make<Effect>(
        "Effect", std::make_tuple(optional<codec::Enum<EffectType>>("type", &Effect::type),
                                  defaulted<codec::Boolean>("visible", &Effect::visible, true),
                                  optional<codec::AnyNumber>("radius", &Effect::radius),
                                  optional<codec::AnyNumber>("spread", &Effect::spread),
                                  optional<codec::Record<Color>>("color", &Effect::color),
                                  optional<codec::Enum<BlendMode>>("blendMode", &Effect::blendMode),
                                  optional<codec::Record<Vector2D>>("offset", &Effect::offset),
                                  optional<codec::Boolean>("showShadowBehindNode",
                                                           &Effect::showShadowBehindNode)));
    return table;
}

} // namespace

Effect Effect::fromJson(const Json &object)
{
    Effect record;
    effectSchema().read(object, record);
    return record;
}

Effect Effect::fromPull(JsonPull &json)
{
    Effect record;
    effectSchema().read(json, record);
    return record;
}

Json Effect::toJson() const
{
    return effectSchema().write(*this);
}

bool Effect::operator==(const Effect &other) const
{
    return effectSchema().same(*this, other);
}

} // namespace figma
