#pragma once

#include "figma/src/models/ordered_map.h"
#include "figma/src/models/type_style.h"
#include "figma/src/models/vector.h"

namespace figma {

// A text layer: its characters, its base style and the styles that override it character by
// character. `characterStyleOverrides` holds, per character, a key of `styleOverrideTable`.
class Text : public Vector
{
public:
    std::optional<QString> characters;
    std::optional<TypeStyle> style;
    std::optional<QList<qint64>> characterStyleOverrides;
    std::optional<OrderedMap<qint64, TypeStyle>> styleOverrideTable;

    static std::shared_ptr<const Text> fromJson(const Json &object);
    static std::shared_ptr<const Text> fromPull(JsonPull &json);
    Json toJson() const override;
    bool equals(const Node &other) const override;
};

} // namespace figma
