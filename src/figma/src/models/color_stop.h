/*
 * Holds a gradient stop whose position and colour are both optional, with one reader for parsed
 * JSON, one for a JsonPull and a writer.
 */
#pragma once

#include "figma/src/models/color.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QString>

#include <optional>

namespace figma {

// One stop of a gradient.
struct ColorStop
{
    std::optional<double> position;
    std::optional<Color> color;

    static ColorStop fromJson(const Json &object);
    static ColorStop fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const ColorStop &other) const;
};

} // namespace figma
