#pragma once

#include "utils/extensions/json.h"

#include <QString>

#include <optional>

// One link or file posted in a discussion, as the summary of the discussion lists it; the
// client keeps its text.
struct FileLink
{
    std::optional<QString> text;

    bool operator==(const FileLink &) const = default;

    // An element of "links": "time" (milliseconds, required), "unread" (boolean or null) and the
    // texts. A malformed element is noted on the console and answers none, so it is left out.
    static std::optional<FileLink> fromSite(const Json &element);
};
