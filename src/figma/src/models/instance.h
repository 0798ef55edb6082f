#pragma once

#include "figma/src/models/frame.h"

namespace figma {

// A placed copy of a component. It reads every frame field but "styles", and the component it
// copies.
class Instance : public Frame
{
public:
    std::optional<QString> componentId;

    static std::shared_ptr<const Instance> fromJson(const Json &object);
    static std::shared_ptr<const Instance> fromPull(JsonPull &json);
    Json toJson() const override;
    bool equals(const Node &other) const override;
};

} // namespace figma
