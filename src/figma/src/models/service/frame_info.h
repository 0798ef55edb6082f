/*
 * Describes a containing frame and its page as optional strings, embedded by value in component
 * and component set metadata.
 */
#pragma once

#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QString>

#include <optional>

namespace figma {

// The frame that contains a published component.
struct FrameInfo
{
    std::optional<QString> nodeId;
    std::optional<QString> name;
    // Plain text, so code that needs a color has to parse it.
    std::optional<QString> backgroundColor;
    std::optional<QString> pageId;
    std::optional<QString> pageName;

    static FrameInfo fromJson(const Json &object);
    static FrameInfo fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const FrameInfo &other) const;
};

} // namespace figma
