/*
 * Converts the description of a containing frame to and from JSON and compares two of them by way
 * of one field table. Component and component set records embed this type, so a key changed here
 * changes their JSON as well.
 */
#include "figma/src/models/service/frame_info.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &frameInfoSchema()
{
    using namespace schema;
    // All five entries are optional text; the background color too is kept as the string received,
    // not parsed into a color.
    static const auto table = schema::make<FrameInfo>(
        "FrameInfo",
        std::make_tuple(optional<codec::Text>("node_id", &FrameInfo::nodeId),
                        optional<codec::Text>("name", &FrameInfo::name),
                        optional<codec::Text>("background_color", &FrameInfo::backgroundColor),
                        optional<codec::Text>("page_id", &FrameInfo::pageId),
                        optional<codec::Text>("page_name", &FrameInfo::pageName)));
    return table;
}

} // namespace

FrameInfo FrameInfo::fromJson(const Json &object)
{
    FrameInfo record;
    frameInfoSchema().read(object, record);
    return record;
}

FrameInfo FrameInfo::fromPull(JsonPull &json)
{
    FrameInfo record;
    frameInfoSchema().read(json, record);
    return record;
}

Json FrameInfo::toJson() const
{
    return frameInfoSchema().write(*this);
}

bool FrameInfo::operator==(const FrameInfo &other) const
{
    return frameInfoSchema().same(*this, other);
}

} // namespace figma
