#pragma once

#include "figma/src/models/color.h"
#include "figma/src/models/export_setting.h"
#include "figma/src/models/node.h"

#include <QList>

namespace figma {

// One page of a design file; its children are the page's top-level layers.
class Canvas : public Node
{
public:
    std::optional<QList<NodePtr>> children;
    std::optional<Color> backgroundColor;
    std::optional<QString> prototypeStartNodeID;
    std::optional<QList<ExportSetting>> exportSettings;

    static std::shared_ptr<const Canvas> fromJson(const Json &object);
    static std::shared_ptr<const Canvas> fromPull(JsonPull &json);
    Json toJson() const override;
    // Compares every field, children included, as a document does.
    bool equals(const Node &other) const override;
};

} // namespace figma
