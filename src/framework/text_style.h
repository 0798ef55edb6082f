#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

// How a run of text looks: colour, size in logical pixels, weight (100 to 900, 400 regular,
// 700 bold), family, slant, letter spacing and decoration. Unset fields are taken from what the
// style is merged onto; a style that still has no family is drawn in `defaultFamily()`.
class TextStyle
{
public:
    std::optional<QColor> color;
    std::optional<double> fontSize;
    std::optional<int> fontWeight;
    std::optional<QString> fontFamily;
    std::optional<bool> italic;
    // Extra space between letters, in logical pixels.
    std::optional<double> letterSpacing;
    bool underline = false;
    bool lineThrough = false;

    // The size of text whose style gives none.
    static constexpr double defaultFontSize = 14;

    // This style with every field that `other` sets taken from `other`; decorations add up.
    TextStyle merge(const TextStyle &other) const;

    TextStyle withColor(const QColor &value) const;
    TextStyle withSize(double value) const;
    TextStyle withWeight(int value) const;
    TextStyle withFamily(const QString &value) const;
    TextStyle withUnderline(bool value = true) const;
    TextStyle withLineThrough(bool value = true) const;

    // The font of the style with the text scale applied: the family (else `defaultFamily()`),
    // the size (else `defaultFontSize`) times `textScale`, weight, slant, spacing, decorations.
    QFont font(double textScale = 1) const;
    // The colour, else `fallback`.
    QColor colorOr(const QColor &fallback) const { return color.value_or(fallback); }

    // The family of text styles that name none: the family of the body text of the theme built
    // last (the theme writes it when it builds); no value before that.
    static std::optional<QString> defaultFamily();
    static void setDefaultFamily(const QString &family);

    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};
