/*
 * Declares a node with export settings and its own geometry, without deriving from the vector
 * type. Both readers return shared const nodes.
 */
#pragma once

#include "figma/src/models/export_setting.h"
#include "figma/src/models/node.h"
#include "figma/src/models/number.h"
#include "figma/src/models/size_rectangle.h"
#include "figma/src/models/vector2d.h"

#include <QList>

namespace figma {

// A region of a page marked for export.
class Slice : public Node
{
public:
    std::optional<QList<ExportSetting>> exportSettings;
    std::optional<SizeRectangle> absoluteBoundingBox;
    std::optional<Vector2D> size;
    // Outer list of rows, inner list of numbers. The type fixes neither count, so check the sizes
    // before indexing.
    std::optional<QList<QList<Number>>> relativeTransform;

    static std::shared_ptr<const Slice> fromJson(const Json &object);
    static std::shared_ptr<const Slice> fromPull(JsonPull &json);
    Json toJson() const override;
    bool equals(const Node &other) const override;
};

} // namespace figma
