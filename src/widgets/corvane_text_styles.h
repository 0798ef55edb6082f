#pragma once

#include "framework/text_theme.h"
#include "framework/theme_data.h"
#include "widgets/color_role.h"

#include <QList>

// The one table of the application's text styles: size, weight and letter spacing of every
// role, and the colour role of its text, which says how strongly it stands out from the ground
// (`ColorRole::textMedium`: secondary text, large display type; `textHigh`: body text and
// titles; `textFull`: small labels). Both themes, and the text on their primary colour, are
// made from it.
namespace CorvaneTextStyles {

struct Row
{
    TextRole role;
    double fontSize;
    int fontWeight;
    double letterSpacing;
    ColorRole color;
};

// Every role, in the order of the roles (`enumTable<TextRole>()`).
const QList<Row> &table();

// The text styles for text on a ground of `ground` brightness; no font family set.
TextTheme textTheme(Brightness ground);

} // namespace CorvaneTextStyles
