/*
 * Defines the blend modes and the table that ties each one to its spellings. A row holds the
 * enumerator, a camel-case name and a list of upper-case spellings, so linearBurn stands beside
 * "linearBurn" and "LINEAR_BURN". Code that knows only the enum type reaches the table through an
 * overload of enumTableOf.
 */
#pragma once

#include "figma/src/models/wire_enum.h"

namespace figma {

// How a paint, effect or layer blends with what lies below ("blendMode").
enum class BlendMode {
    // The table below has one row for each of these nineteen values; a new value needs a row there
    // as well.
    passThrough,
    normal,
    darken,
    multiply,
    linearBurn,
    colorBurn,
    lighten,
    screen,
    linearDodge,
    colorDodge,
    overlay,
    softLight,
    hardLight,
    difference,
    exclusion,
    hue,
    saturation,
    color,
    luminosity
};

// The parameter has no name because its value is not used: its type alone selects this overload.
inline const WireTable<BlendMode> &enumTableOf(BlendMode)
{
    // Built on the first call and shared by every file that includes this header, since the
    // function is inline; the returned reference stays valid until the program ends.
    static const WireTable<BlendMode> table(
        "BlendMode", {
                         {BlendMode::passThrough, "passThrough", {"PASS_THROUGH"}},
                         {BlendMode::normal, "normal", {"NORMAL"}},
                         {BlendMode::darken, "darken", {"DARKEN"}},
                         {BlendMode::multiply, "multiply", {"MULTIPLY"}},
                         {BlendMode::linearBurn, "linearBurn", {"LINEAR_BURN"}},
                         {BlendMode::colorBurn, "colorBurn", {"COLOR_BURN"}},
                         {BlendMode::lighten, "lighten", {"LIGHTEN"}},
                         {BlendMode::screen, "screen", {"SCREEN"}},
                         {BlendMode::linearDodge, "linearDodge", {"LINEAR_DODGE"}},
                         {BlendMode::colorDodge, "colorDodge", {"COLOR_DODGE"}},
                         {BlendMode::overlay, "overlay", {"OVERLAY"}},
                         {BlendMode::softLight, "softLight", {"SOFT_LIGHT"}},
                         {BlendMode::hardLight, "hardLight", {"HARD_LIGHT"}},
                         {BlendMode::difference, "difference", {"DIFFERENCE"}},
                         {BlendMode::exclusion, "exclusion", {"EXCLUSION"}},
                         {BlendMode::hue, "hue", {"HUE"}},
                         {BlendMode::saturation, "saturation", {"SATURATION"}},
                         {BlendMode::color, "color", {"COLOR"}},
                         {BlendMode::luminosity, "luminosity", {"LUMINOSITY"}},
                     });
    return table;
}

} // namespace figma
