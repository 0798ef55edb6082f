/*
 * Reads, writes and compares paints by running one shared field table over them. Parsed JSON and
 * streamed text fill a fresh record through the same rows, so both follow the same rules for
 * absent and null members.
 */
#include "figma/src/models/paint.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &paintSchema()
{
    using namespace schema;
    // Row order matters: members are written in this order, and when several are bad the failure
    // of the earliest row is the one thrown.
    static const auto table = schema::make<Paint>(
        "Paint",
        std::make_tuple(
            optional<codec::Enum<PaintType>>("type", &Paint::type),
            defaulted<codec::Boolean>("visible", &Paint::visible, true),
            optional<codec::Real>("opacity", &Paint::opacity),
            optional<codec::Record<Color>>("color", &Paint::color),
            optional<codec::Enum<BlendMode>>("blendMode", &Paint::blendMode),
            optional<codec::List<codec::Record<Vector2D>>>("gradientHandlePositions",
                                                           &Paint::gradientHandlePositions),
            optional<codec::List<codec::Record<ColorStop>>>("gradientStops", &Paint::gradientStops),
            optional<codec::Enum<ScaleMode>>("scaleMode", &Paint::scaleMode),
            optional<codec::NumberRows>("imageTransform", &Paint::imageTransform),
            optional<codec::AnyNumber>("scalingFactor", &Paint::scalingFactor),
            optional<codec::Text>("imageRef", &Paint::imageRef),
            optional<codec::Text>("gifRef", &Paint::gifRef)));
    return table;
}

} // namespace

Paint Paint::fromJson(const Json &object)
{
    Paint record;
    paintSchema().read(object, record);
    return record;
}

Paint Paint::fromPull(JsonPull &json)
{
    Paint record;
    paintSchema().read(json, record);
    return record;
}

Json Paint::toJson() const
{
    // Unset fields are written as null rather than left out, so a paint read from an empty object
    // writes twelve keys, with visible true and the other eleven null.
    return paintSchema().write(*this);
}

bool Paint::operator==(const Paint &other) const
{
    return paintSchema().same(*this, other);
}

} // namespace figma
