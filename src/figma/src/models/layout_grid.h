#pragma once

#include "figma/src/models/color.h"
#include "figma/src/models/layout_align.h"
#include "figma/src/models/layout_pattern.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QString>

#include <optional>

namespace figma {

// A layout grid of a frame. Unlike paints and effects, its visibility has no default.
struct LayoutGrid
{
    std::optional<LayoutPattern> pattern;
    std::optional<double> sectionSize;
    std::optional<bool> visible;
    std::optional<Color> color;
    std::optional<LayoutAlign> alignment;
    std::optional<double> gutterSize;
    std::optional<double> offset;
    std::optional<qint64> count;

    static LayoutGrid fromJson(const Json &object);
    static LayoutGrid fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const LayoutGrid &other) const;
};

} // namespace figma
