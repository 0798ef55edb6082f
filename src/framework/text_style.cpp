/*
 * Combines text styles and turns the result into a QFont. merge() and the with... methods change a
 * copy, so a style used in several places stays as it was and the calls can be chained. Unset
 * fields remain unset through those steps; font() fills them in at the end, from the family shared
 * by the whole process or from fixed values.
 */
#include "framework/text_style.h"

namespace {

// Returns a reference so that the getter and the setter work on one value, empty until
// setDefaultFamily() is first called.
std::optional<QString> &textStyleDefaultFamily()
{
    static std::optional<QString> family;
    return family;
}

// Qt counts font sizes in points at 96 logical dots per inch: a logical pixel is 0.75 points.
constexpr double pointsPerLogicalPixel = 72.0 / 96.0;

} // namespace

TextStyle TextStyle::merge(const TextStyle &other) const
{
    TextStyle merged = *this;
    if (other.color)
        merged.color = other.color;
    if (other.fontSize)
        merged.fontSize = other.fontSize;
    if (other.fontWeight)
        merged.fontWeight = other.fontWeight;
    if (other.fontFamily)
        merged.fontFamily = other.fontFamily;
    if (other.italic)
        merged.italic = other.italic;
    if (other.letterSpacing)
        merged.letterSpacing = other.letterSpacing;
    // Decorations have no unset state, so they are or-ed: merging in a style whose underline is
    // false keeps an underline already on. withUnderline(false) takes it off.
    merged.underline = underline || other.underline;
    merged.lineThrough = lineThrough || other.lineThrough;
    return merged;
}

TextStyle TextStyle::withColor(const QColor &value) const
{
    TextStyle style = *this;
    style.color = value;
    return style;
}

TextStyle TextStyle::withSize(double value) const
{
    TextStyle style = *this;
    style.fontSize = value;
    return style;
}

TextStyle TextStyle::withWeight(int value) const
{
    TextStyle style = *this;
    style.fontWeight = value;
    return style;
}

TextStyle TextStyle::withFamily(const QString &value) const
{
    TextStyle style = *this;
    style.fontFamily = value;
    return style;
}

TextStyle TextStyle::withUnderline(bool value) const
{
    TextStyle style = *this;
    style.underline = value;
    return style;
}

TextStyle TextStyle::withLineThrough(bool value) const
{
    TextStyle style = *this;
    style.lineThrough = value;
    return style;
}

QFont TextStyle::font(double textScale) const
{
    QFont result;
    // With neither an own family nor a default one, the QFont keeps the application's family.
    if (const auto family = fontFamily ? fontFamily : defaultFamily())
        result.setFamilies({*family});
    // An unset size gives 14 * 1 * 0.75 = 10.5 points at text scale 1, and 21 at scale 2.
    result.setPointSizeF(fontSize.value_or(defaultFontSize) * textScale * pointsPerLogicalPixel);
    result.setWeight(QFont::Weight(fontWeight.value_or(400)));
    result.setItalic(italic.value_or(false));
    if (letterSpacing)
        result.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    result.setUnderline(underline);
    result.setStrikeOut(lineThrough);
    return result;
}

std::optional<QString> TextStyle::defaultFamily()
{
    return textStyleDefaultFamily();
}

void TextStyle::setDefaultFamily(const QString &family)
{
    textStyleDefaultFamily() = family;
}
