/*
 * Defines the easing kinds of a prototype transition and the table that ties each to its text in
 * the JSON.
 */
#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// The easing of a prototype transition ("transitionEasing").
enum class EasingType { easeIn, easeOut, easeInOut, linear, customBezier };

inline const WireTable<EasingType> &enumTableOf(EasingType)
{
    // The wire text does not always follow from the member's name: easeInOut is EASE_IN_AND_OUT,
    // so each pair is spelled out.
    static const WireTable<EasingType> table(
        "EasingType", {
                          {EasingType::easeIn, "easeIn", {"EASE_IN"}},
                          {EasingType::easeOut, "easeOut", {"EASE_OUT"}},
                          {EasingType::easeInOut, "easeInOut", {"EASE_IN_AND_OUT"}},
                          {EasingType::linear, "linear", {"LINEAR"}},
                          {EasingType::customBezier, "customBezier", {"CUSTOM_BEZIER"}},
                      });
    return table;
}

} // namespace figma
