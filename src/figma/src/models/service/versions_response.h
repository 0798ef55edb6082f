#pragma once

#include "figma/src/models/service/version.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QList>
#include <QString>

#include <optional>

namespace figma {

// The answer listing a file's saved versions, newest first as the service sends them.
struct VersionsResponse
{
    std::optional<QList<Version>> versions;

    static VersionsResponse fromJson(const Json &object);
    static VersionsResponse fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const VersionsResponse &other) const;
};

} // namespace figma
