/*
 * Converts one saved version of a file to and from JSON and compares two versions through one
 * field table, with the author handled as a nested user record.
 */
#include "figma/src/models/service/version.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &versionSchema()
{
    using namespace schema;
    // Id, creation time and user are required, matching members that are not optional; only label
    // and description may be absent. The user's own required fields apply inside the nested record
    // too.
    static const auto table = schema::make<Version>(
        "Version", std::make_tuple(required<codec::Text>("id", &Version::id),
                                   required<codec::DateTime>("created_at", &Version::createdAt),
                                   optional<codec::Text>("label", &Version::label),
                                   optional<codec::Text>("description", &Version::description),
                                   required<codec::Record<User>>("user", &Version::user)));
    return table;
}

} // namespace

Version Version::fromJson(const Json &object)
{
    Version record;
    versionSchema().read(object, record);
    return record;
}

Version Version::fromPull(JsonPull &json)
{
    Version record;
    versionSchema().read(json, record);
    return record;
}

Json Version::toJson() const
{
    return versionSchema().write(*this);
}

bool Version::operator==(const Version &other) const
{
    return versionSchema().same(*this, other);
}

} // namespace figma
