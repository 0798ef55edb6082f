/*
 * Defines how a layer is exported, with the picture formats and the table that links each to its
 * text in the JSON.
 */
#pragma once

#include "figma/src/models/constraint.h"
#include "figma/src/models/wire_enum.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QString>

#include <optional>

namespace figma {

// The picture format of an export setting.
enum class ExportFormat { jpg, png, svg, pdf };

inline const WireTable<ExportFormat> &enumTableOf(ExportFormat)
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A new format needs a row here as well as a member in the enumeration.
    static const WireTable<ExportFormat> table("ExportFormat",
                                               {
                                                   {ExportFormat::jpg, "jpg", {"JPG"}},
                                                   {ExportFormat::png, "png", {"PNG"}},
                                                   {ExportFormat::svg, "svg", {"SVG"}},
                                                   {ExportFormat::pdf, "pdf", {"PDF"}},
                                               });
    return table;
}

// How a layer is exported: file suffix, format and size.
struct ExportSetting
{
    std::optional<QString> suffix;
    std::optional<ExportFormat> format;
    // Empty when no size was sent, which differs from a constraint whose own fields are empty.
    std::optional<Constraint> constraint;

    static ExportSetting fromJson(const Json &object);
    static ExportSetting fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const ExportSetting &other) const;
};

} // namespace figma
