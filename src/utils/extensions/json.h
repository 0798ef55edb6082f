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
