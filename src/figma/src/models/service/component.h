/*
 * Holds the metadata of one component, with every member optional so that an absent value stays
 * distinct from an empty string. The conversions and the comparison share one field table in the
 * source file.
 */
#pragma once

#include "figma/src/models/service/frame_info.h"
#include "figma/src/models/service/user.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace figma {

// The metadata of a published component, as a file answer lists it.
struct Component
{
    std::optional<QString> key;
    std::optional<QString> fileKey;
    std::optional<QString> nodeId;
    std::optional<QString> thumbnailUrl;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<User> user;
    std::optional<FrameInfo> containingFrame;
    // Kept as JSON, not as a typed record, so users must pick out its members themselves.
    std::optional<Json> containingPage;
    std::optional<QString> componentSetId;

    static Component fromJson(const Json &object);
    static Component fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const Component &other) const;
};

} // namespace figma
