#pragma once

#include <QString>

#include <nlohmann/json.hpp>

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
