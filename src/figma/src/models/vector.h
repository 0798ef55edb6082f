/*
 * Declares the layer type that holds the properties shared by vector-like layers; the text layer
 * derives from it and adds its own. Its properties are optional, so one that is absent differs
 * from one that is false, zero or an empty list. Readers hand out shared pointers to const
 * objects, so a layer is not changed through them once it is read.
 */
#pragma once

#include "figma/src/models/blend_mode.h"
#include "figma/src/models/easing_type.h"
#include "figma/src/models/effect.h"
#include "figma/src/models/export_setting.h"
#include "figma/src/models/layout_align.h"
#include "figma/src/models/layout_constraint.h"
#include "figma/src/models/node.h"
#include "figma/src/models/number.h"
#include "figma/src/models/ordered_map.h"
#include "figma/src/models/paint.h"
#include "figma/src/models/size_rectangle.h"
#include "figma/src/models/stroke_align.h"
#include "figma/src/models/stroke_cap.h"
#include "figma/src/models/stroke_join.h"
#include "figma/src/models/style_type_key.h"
#include "figma/src/models/vector2d.h"

#include <QList>

namespace figma {

// A drawn layer: the fields every vector-like kind (stars, lines, ellipses, polygons,
// rectangles, boolean operations, text) shares. Unlike a frame, "locked" has no default and
// "strokeWeight" is a real.
class Vector : public Node
{
public:
    // Three states: empty when nothing was given, otherwise true or false. Code that needs a plain
    // yes or no must decide what empty means.
    std::optional<bool> locked;
    std::optional<QList<ExportSetting>> exportSettings;
    std::optional<BlendMode> blendMode;
    std::optional<bool> preserveRatio;
    std::optional<double> layoutGrow;
    std::optional<LayoutAlign> layoutAlign;
    std::optional<LayoutConstraint> constraints;
    std::optional<QString> transitionNodeID;
    std::optional<double> transitionDuration;
    std::optional<EasingType> transitionEasing;
    std::optional<double> opacity;
    std::optional<SizeRectangle> absoluteBoundingBox;
    std::optional<QList<Effect>> effects;
    std::optional<Vector2D> size;
    // A list of lists of numbers; the type itself fixes neither the number of rows nor their
    // length.
    std::optional<QList<QList<Number>>> relativeTransform;
    std::optional<bool> isMask;
    std::optional<QList<Paint>> fills;
    // Path data kept exactly as the service sent it.
    std::optional<QList<Json>> fillGeometry;
    std::optional<QList<Paint>> strokes;
    std::optional<double> strokeWeight;
    std::optional<StrokeCap> strokeCap;
    std::optional<StrokeJoin> strokeJoin;
    std::optional<QList<double>> strokeDashes;
    std::optional<double> strokeMiterAngle;
    // Held as raw JSON, like the fill geometry.
    std::optional<QList<Json>> strokeGeometry;
    std::optional<StrokeAlign> strokeAlign;
    std::optional<OrderedMap<StyleTypeKey, QString>> styles;

    static std::shared_ptr<const Vector> fromJson(const Json &object);
    static std::shared_ptr<const Vector> fromPull(JsonPull &json);
    Json toJson() const override;
    // A derived class with fields of its own must override this with its longer schema, as the
    // text layer does; otherwise those fields would not count in a comparison.
    bool equals(const Node &other) const override;
};

} // namespace figma
