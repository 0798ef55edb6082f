/*
 * Converts component metadata between JSON and its record, and compares two records, all through
 * one field table. Parsed JSON and the pull reader are separate inputs that fill the same members
 * from the same entries.
 */
#include "figma/src/models/service/component.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &componentSchema()
{
    using namespace schema;
    // Keys must match the wire exactly, and their style is mixed: "file_key" stands beside
    // "componentSetId". User and frame are nested records with tables of their own, while
    // "containing_page" stays raw JSON.
    static const auto table = schema::make<Component>(
        "Component",
        std::make_tuple(
            optional<codec::Text>("key", &Component::key),
            optional<codec::Text>("file_key", &Component::fileKey),
            optional<codec::Text>("node_id", &Component::nodeId),
            optional<codec::Text>("thumbnail_url", &Component::thumbnailUrl),
            optional<codec::Text>("name", &Component::name),
            optional<codec::Text>("description", &Component::description),
            optional<codec::DateTime>("created_at", &Component::createdAt),
            optional<codec::DateTime>("updated_at", &Component::updatedAt),
            optional<codec::Record<User>>("user", &Component::user),
            optional<codec::Record<FrameInfo>>("containing_frame", &Component::containingFrame),
            optional<codec::Raw>("containing_page", &Component::containingPage),
            optional<codec::Text>("componentSetId", &Component::componentSetId)));
    return table;
}

} // namespace

Component Component::fromJson(const Json &object)
{
    Component record;
    componentSchema().read(object, record);
    return record;
}

Component Component::fromPull(JsonPull &json)
{
    // Filled locally and returned by value, so a throwing read leaves the caller without a
    // half-filled component.
    Component record;
    componentSchema().read(json, record);
    return record;
}

Json Component::toJson() const
{
    return componentSchema().write(*this);
}

bool Component::operator==(const Component &other) const
{
    return componentSchema().same(*this, other);
}

} // namespace figma
