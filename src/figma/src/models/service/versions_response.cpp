/*
 * Converts the list of saved versions to and from JSON and compares two such answers through a
 * table with a single entry.
 */
#include "figma/src/models/service/versions_response.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &versionsResponseSchema()
{
    using namespace schema;
    // The codecs nest like the member's type: optional, then list, then version record. The member
    // can therefore tell a missing "versions" from a list with no elements.
    static const auto table = schema::make<VersionsResponse>(
        "VersionsResponse", std::make_tuple(optional<codec::List<codec::Record<Version>>>(
                                "versions", &VersionsResponse::versions)));
    return table;
}

} // namespace

VersionsResponse VersionsResponse::fromJson(const Json &object)
{
    VersionsResponse record;
    versionsResponseSchema().read(object, record);
    return record;
}

VersionsResponse VersionsResponse::fromPull(JsonPull &json)
{
    VersionsResponse record;
    versionsResponseSchema().read(json, record);
    return record;
}

Json VersionsResponse::toJson() const
{
    return versionsResponseSchema().write(*this);
}

bool VersionsResponse::operator==(const VersionsResponse &other) const
{
    return versionsResponseSchema().same(*this, other);
}

} // namespace figma
