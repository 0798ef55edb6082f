#pragma once

#include "widgets/painting/border_side.h"
#include "widgets/painting/box_decoration.h"
#include "widgets/painting/box_shadow.h"
#include "widgets/painting/rounded_rectangle_border.h"

#include <QList>

class ThemeData;

// The shared decorations. Those of one look in both modes are made once on first use; the
// others are made from the theme they are drawn in.

// The standard border, on all four sides: brand blue, 3 wide.
const BorderSide &cStandardBorder();

// The standard border with corners of radius 16; no fill, no shadow.
const BoxDecoration &cStandardBoxDecoration();

// The shadow of pop-up menu cards in `theme`'s menu shadow colour (`ColorRole::menuShadow`):
// offset (0.5, 2), blur radius 5, no spread.
QList<BoxShadow> cMenuBoxShadow(const ThemeData &theme);

// The shape of dialogs: corners of radius 20, no outline.
const RoundedRectangleBorder &cDialogShape();
