#pragma once

#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QString>

#include <optional>

namespace figma {

// A user of the design service: the owner of the access token, or the author of a version
// or component.
struct User
{
    QString id;
    QString handle;
    std::optional<QString> imgUrl;
    std::optional<QString> email;

    static User fromJson(const Json &object);
    static User fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const User &other) const;
};

} // namespace figma
