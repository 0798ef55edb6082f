/*
 * Converts component set metadata to and from JSON and compares two sets, with a single field
 * table behind each operation. The table is created on first use and then shared by reference, so
 * no call builds it again.
 */
#include "figma/src/models/service/component_set.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &componentSetSchema()
{
    using namespace schema;
    // The entries repeat those of a component except "componentSetId", which a set does not have.
    // The two tables are independent, so a change to a common key has to be made in both.
    static const auto table = schema::make<ComponentSet>(
        "ComponentSet",
        std::make_tuple(
            optional<codec::Text>("key", &ComponentSet::key),
            optional<codec::Text>("file_key", &ComponentSet::fileKey),
            optional<codec::Text>("node_id", &ComponentSet::nodeId),
            optional<codec::Text>("thumbnail_url", &ComponentSet::thumbnailUrl),
            optional<codec::Text>("name", &ComponentSet::name),
            optional<codec::Text>("description", &ComponentSet::description),
            optional<codec::DateTime>("created_at", &ComponentSet::createdAt),
            optional<codec::DateTime>("updated_at", &ComponentSet::updatedAt),
            optional<codec::Record<User>>("user", &ComponentSet::user),
            optional<codec::Record<FrameInfo>>("containing_frame", &ComponentSet::containingFrame),
            optional<codec::Raw>("containing_page", &ComponentSet::containingPage)));
    return table;
}

} // namespace

ComponentSet ComponentSet::fromJson(const Json &object)
{
    ComponentSet record;
    componentSetSchema().read(object, record);
    return record;
}

ComponentSet ComponentSet::fromPull(JsonPull &json)
{
    // Starts with empty optionals; the table then fills in what the reader supplies. The reader is
    // the caller's own and moves forward with the read.
    ComponentSet record;
    componentSetSchema().read(json, record);
    return record;
}

Json ComponentSet::toJson() const
{
    return componentSetSchema().write(*this);
}

bool ComponentSet::operator==(const ComponentSet &other) const
{
    return componentSetSchema().same(*this, other);
}

} // namespace figma
