/*
 * Holds a frame layer's fields as plain members that one key table, built from
 * `fields::frameFields()`, reads, writes and compares. `fromJson` takes a parsed object and
 * `fromPull` reads straight from text; both make a fresh node, let the table fill it and hand it
 * out as a pointer to const. A new member needs an entry in that table too, or it is neither read,
 * written nor compared.
 */
#pragma once

#include "figma/src/models/blend_mode.h"
#include "figma/src/models/counter_axis_align_items.h"
#include "figma/src/models/counter_axis_sizing_mode.h"
#include "figma/src/models/easing_type.h"
#include "figma/src/models/effect.h"
#include "figma/src/models/export_setting.h"
#include "figma/src/models/layout_align.h"
#include "figma/src/models/layout_constraint.h"
#include "figma/src/models/layout_grid.h"
#include "figma/src/models/layout_mode.h"
#include "figma/src/models/node.h"
#include "figma/src/models/number.h"
#include "figma/src/models/ordered_map.h"
#include "figma/src/models/overflow_direction.h"
#include "figma/src/models/paint.h"
#include "figma/src/models/primary_axis_align_items.h"
#include "figma/src/models/primary_axis_sizing_mode.h"
#include "figma/src/models/size_rectangle.h"
#include "figma/src/models/stroke_align.h"
#include "figma/src/models/style_type_key.h"
#include "figma/src/models/vector2d.h"

#include <QList>

namespace figma {

// A container layer with its own paints, auto layout and prototype settings. Components and
// component sets read as frames too. Groups and instances share these fields but read fewer of
// them (see their readers); a field a kind does not read stays none.
class Frame : public Node
{
public:
    std::optional<QList<NodePtr>> children;
    // Not optional: the table gives it the default false, so after reading, a missing key cannot
    // be told from an explicit false.
    bool locked = false;
    std::optional<QList<Paint>> fills;
    std::optional<QList<Paint>> strokes;
    std::optional<Number> strokeWeight;
    std::optional<StrokeAlign> strokeAlign;
    std::optional<double> cornerRadius;
    std::optional<QList<Number>> rectangleCornerRadii;
    std::optional<QList<ExportSetting>> exportSettings;
    std::optional<BlendMode> blendMode;
    std::optional<bool> preserveRatio;
    std::optional<double> layoutGrow;
    std::optional<LayoutConstraint> constraints;
    std::optional<LayoutAlign> layoutAlign;
    std::optional<PrimaryAxisAlignItems> primaryAxisAlignItems;
    std::optional<CounterAxisAlignItems> counterAxisAlignItems;
    std::optional<double> paddingLeft;
    std::optional<double> paddingTop;
    std::optional<double> paddingRight;
    std::optional<double> paddingBottom;
    std::optional<QString> transitionNodeID;
    std::optional<double> transitionDuration;
    std::optional<EasingType> transitionEasing;
    std::optional<double> opacity;
    std::optional<SizeRectangle> absoluteBoundingBox;
    std::optional<Vector2D> size;
    // The outer list holds rows of numbers. Nothing in the type fixes how many rows there are or
    // how long they are, so check both before indexing.
    std::optional<QList<QList<Number>>> relativeTransform;
    std::optional<bool> clipsContent;
    std::optional<LayoutMode> layoutMode;
    std::optional<CounterAxisSizingMode> counterAxisSizingMode;
    std::optional<PrimaryAxisSizingMode> primaryAxisSizingMode;
    // Read for groups too, unlike the four one-sided paddings above, whose table entries are
    // limited to frames and instances.
    std::optional<Number> horizontalPadding;
    std::optional<Number> verticalPadding;
    std::optional<Number> itemSpacing;
    std::optional<QList<LayoutGrid>> layoutGrids;
    std::optional<OverflowDirection> overflowDirection;
    std::optional<QList<Effect>> effects;
    std::optional<bool> isMask;
    std::optional<bool> isMaskOutline;
    // Style references; not part of the frame's equality.
    std::optional<OrderedMap<StyleTypeKey, QString>> styles;

    static std::shared_ptr<const Frame> fromJson(const Json &object);
    static std::shared_ptr<const Frame> fromPull(JsonPull &json);
    Json toJson() const override;
    // Requires the same dynamic type before the table is consulted, so a frame never equals a
    // group or an instance, whatever their fields hold.
    bool equals(const Node &other) const override;
};

} // namespace figma
