#pragma once

#include "framework/text_theme.h"
#include "framework/theme_data.h"

#include <QList>
#include <QRgb>

// The one table of the application's text styles: size, weight and letter spacing of every
// role, and how strongly it stands out from the ground (which gives its colour in each mode).
// Both themes, and the text on their primary colour, are made from it.
namespace CorvaneTextStyles {

// How strongly a style stands out: medium (secondary text, large display type), high (body
// text and titles) or full (small labels).
enum class Emphasis { medium, high, full };

struct Row
{
    TextRole role;
    double fontSize;
    int fontWeight;
    double letterSpacing;
    Emphasis emphasis;
};

// Every role, in the order of the roles (`enumTable<TextRole>()`).
const QList<Row> &table();

// The colour of text of `emphasis` on a light or dark ground.
QRgb color(Emphasis emphasis, Brightness ground);

// The text styles for text on a ground of `ground` brightness; no font family set.
TextTheme textTheme(Brightness ground);

} // namespace CorvaneTextStyles
