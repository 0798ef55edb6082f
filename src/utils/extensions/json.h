#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <string_view>

// The dynamic value of server data, command arguments and stored JSON. ordered_json keeps
// key insertion order and keeps integers and floats apart, which the block notation needs.
using Json = nlohmann::ordered_json;

inline std::string toStd(const QString &text)
{
    return text.toStdString();
}
inline QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

// The member of an object under `key`; none when `value` is not an object or has no such member.
// A member that is null is answered as it is, so a caller can tell "null" from "missing".
inline const Json *jsonMember(const Json &value, std::string_view key)
{
    if (!value.is_object())
        return nullptr;
    const auto found = value.find(key);
    return found == value.end() ? nullptr : &*found;
}

// The member as `jsonMember` finds it, or null (one shared null value) when there is none.
inline const Json &jsonMemberOrNull(const Json &value, std::string_view key)
{
    static const Json none;
    const Json *member = jsonMember(value, key);
    return member ? *member : none;
}

// Makes room in an object for `extra` more members by moving its members' values, never copying
// them. An object keeps its members in a vector of pairs whose keys are constant, which the
// vector cannot move when it grows: it copies every member, each value whole however large
// (an event whose one value held 300,000 others was copied whole by each member added to it).
// Call it before adding members to an object that may hold large values. Does nothing for a
// value that is no object or has the room.
inline void jsonMakeRoom(Json &object, std::size_t extra)
{
    if (!object.is_object())
        return;
    auto &members = object.get_ref<Json::object_t &>();
    if (members.capacity() >= members.size() + extra)
        return;
    Json::object_t roomy;
    roomy.reserve(members.size() + extra);
    for (auto &member : members)
        roomy.emplace_back(member.first, std::move(member.second));
    members = std::move(roomy);
}
