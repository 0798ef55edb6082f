#pragma once

#include "framework/text_style.h"
#include "framework/text_theme.h"

#include <QMargins>

// How one variant of a control is shaped: its label's text (a theme text role with size and
// weight over it; the colour comes from the control's state or the theme), the room around its
// content and the radius of its corners. The variants are named in `ControlStyles`.
struct ControlStyle
{
    TextRole textRole = TextRole::bodyMedium;
    TextStyle text;
    QMargins padding;
    double radius = 0;

    friend bool operator==(const ControlStyle &, const ControlStyle &) = default;
};
