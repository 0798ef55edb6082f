#pragma once

#include "widgets/painting/border_side.h"
#include "widgets/painting/box_decoration.h"
#include "widgets/painting/box_shadow.h"
#include "widgets/painting/rounded_rectangle_border.h"

#include <QList>

// The shared decorations, each made once on first use. Views pick the light or dark one by
// the mode when they are built.

// The standard border, on all four sides: brand blue, 3 wide; the same in both modes.
const BorderSide &cStandardBorder();
const BorderSide &cStandardBorderDark();

// The standard border with corners of radius 16; no fill, no shadow.
const BoxDecoration &cStandardBoxDecoration();
const BoxDecoration &cStandardBoxDecorationDark();

// The shadow of pop-up menu cards: grey 0xFFBBBBBB at 50 % (light) or black at 20 % (dark),
// offset (0.5, 2), blur radius 5, no spread.
const QList<BoxShadow> &cMenuBoxShadow();
const QList<BoxShadow> &cMenuBoxShadowDark();

// The shape of dialogs: corners of radius 20, no outline; one for both modes.
const RoundedRectangleBorder &cDialogShape();
