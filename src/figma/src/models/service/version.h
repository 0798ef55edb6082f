#pragma once

#include "figma/src/models/service/user.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace figma {

// One saved version of a design file (the design service's record; the client's own
// version check is another thing).
struct Version
{
    QString id;
    QDateTime createdAt;
    std::optional<QString> label;
    std::optional<QString> description;
    User user;

    static Version fromJson(const Json &object);
    static Version fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const Version &other) const;
};

} // namespace figma
