/*
 * Defines a layer effect and its kinds. One struct serves all four kinds, shadows and blurs alike,
 * and a field missing from the JSON is left as an empty optional, visible aside.
 */
#pragma once

#include "figma/src/models/blend_mode.h"
#include "figma/src/models/color.h"
#include "figma/src/models/number.h"
#include "figma/src/models/vector2d.h"
#include "figma/src/models/wire_enum.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QString>

#include <optional>

namespace figma {

// The kind of an effect (`Effect` "type").
enum class EffectType { innerShadow, dropShadow, layerBlur, backgroundBlur };

inline const WireTable<EffectType> &enumTableOf(EffectType)
{
    static const WireTable<EffectType> table(
        "EffectType", {
                          {EffectType::innerShadow, "innerShadow", {"INNER_SHADOW"}},
                          {EffectType::dropShadow, "dropShadow", {"DROP_SHADOW"}},
                          {EffectType::layerBlur, "layerBlur", {"LAYER_BLUR"}},
                          {EffectType::backgroundBlur, "backgroundBlur", {"BACKGROUND_BLUR"}},
                      });
    return table;
}

// A shadow or blur of a layer; visible unless the answer says otherwise.
struct Effect
{
    std::optional<EffectType> type;
    // A plain bool, so once read, an effect that leaves the member out looks the same as one that
    // sends true.
    bool visible = true;
    std::optional<Number> radius;
    std::optional<Number> spread;
    std::optional<Color> color;
    std::optional<BlendMode> blendMode;
    std::optional<Vector2D> offset;
    // Unlike visible this has no default: empty means nothing was sent, which is distinct from
    // false.
    std::optional<bool> showShadowBehindNode;

    static Effect fromJson(const Json &object);
    static Effect fromPull(JsonPull &json);
    Json toJson() const;
    bool operator==(const Effect &other) const;
};

} // namespace figma
