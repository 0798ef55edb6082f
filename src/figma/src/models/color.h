#pragma once

#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QString>

#include <optional>

namespace figma {

// A colour with components from 0 to 1, as the service sends them.
struct Color
{
    std::optional<double> r;
    std::optional<double> g;
    std::optional<double> b;
    std::optional<double> a;

    static Color fromJson(const Json &object);
    static Color fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const Color &other) const;
};

} // namespace figma
