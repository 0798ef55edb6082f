#pragma once

#include "figma/src/models/frame.h"

namespace figma {

// A group of layers. It reads the frame's fields but the auto-layout paddings and alignments,
// "layoutGrow", "primaryAxisSizingMode" and "styles", which stay none and are not written.
class Group : public Frame
{
public:
    static std::shared_ptr<const Group> fromJson(const Json &object);
    static std::shared_ptr<const Group> fromPull(JsonPull &json);
    Json toJson() const override;
};

} // namespace figma
