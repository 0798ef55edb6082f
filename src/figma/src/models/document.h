#pragma once

#include "figma/src/models/node.h"

#include <QList>

namespace figma {

// The root of a design file's tree; its children are the file's pages (canvases).
class Document : public Node
{
public:
    std::optional<QList<NodePtr>> children;

    static std::shared_ptr<const Document> fromJson(const Json &object);
    static std::shared_ptr<const Document> fromPull(JsonPull &json);
    Json toJson() const override;
    bool equals(const Node &other) const override;
};

} // namespace figma
