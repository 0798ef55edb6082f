/*
 * Holds one paint as a plain value whose reading, writing and equality run over a single field
 * table; no rule here ties a field to a particular type.
 */
#pragma once

#include "figma/src/models/blend_mode.h"
#include "figma/src/models/color.h"
#include "figma/src/models/color_stop.h"
#include "figma/src/models/number.h"
#include "figma/src/models/paint_type.h"
#include "figma/src/models/scale_mode.h"
#include "figma/src/models/vector2d.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QList>
#include <QString>

#include <optional>

namespace figma {

// A fill or stroke: a solid colour, a gradient or an image; visible unless the answer says
// otherwise.
struct Paint
{
    std::optional<PaintType> type;
    // Not optional, so a missing or null member becomes true and is indistinguishable from an
    // explicit true when written back.
    bool visible = true;
    std::optional<double> opacity;
    std::optional<Color> color;
    std::optional<BlendMode> blendMode;
    std::optional<QList<Vector2D>> gradientHandlePositions;
    std::optional<QList<ColorStop>> gradientStops;
    std::optional<ScaleMode> scaleMode;
    // Number entries keep 1 apart from 1.0, which the double of opacity cannot.
    std::optional<QList<QList<Number>>> imageTransform;
    std::optional<Number> scalingFactor;
    std::optional<QString> imageRef;
    std::optional<QString> gifRef;

    static Paint fromJson(const Json &object);
    static Paint fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const Paint &other) const;
};

} // namespace figma
