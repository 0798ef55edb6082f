#pragma once

#include "widgets/svg/svg_picture.h"

#include <QColor>

// The plain glyphs of the toolkit's standard icon set that the dialogs show beside their
// controls, drawn in one colour on a 24 by 24 grid. Each call makes a small picture; views keep
// the one they show and make it again when the theme changes.
namespace StandardIcons {

// A clock face with its hands.
SvgPicture clock(const QColor &color);
// A magnifying glass.
SvgPicture search(const QColor &color);
// The small downward triangle of a drop-down.
SvgPicture arrowDropDown(const QColor &color);
// A cross.
SvgPicture close(const QColor &color);

} // namespace StandardIcons
