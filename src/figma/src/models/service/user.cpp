/*
 * Converts a user to and from JSON and compares two users through one field table, which other
 * records reach when they embed a user.
 */
#include "figma/src/models/service/user.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

const auto &userSchema()
{
    using namespace schema;
    // The id and handle are required and fill plain strings, which have no separate state for
    // absence. The image address and email are optional and can stay unset.
    static const auto table =
        schema::make<User>("User", std::make_tuple(required<codec::Text>("id", &User::id),
                                                   required<codec::Text>("handle", &User::handle),
                                                   optional<codec::Text>("img_url", &User::imgUrl),
                                                   optional<codec::Text>("email", &User::email)));
    return table;
}

} // namespace

User User::fromJson(const Json &object)
{
    User record;
    userSchema().read(object, record);
    return record;
}

User User::fromPull(JsonPull &json)
{
    User record;
    userSchema().read(json, record);
    return record;
}

Json User::toJson() const
{
    return userSchema().write(*this);
}

bool User::operator==(const User &other) const
{
    return userSchema().same(*this, other);
}

} // namespace figma
