/*
 * Makes copies of a text theme in another font family, and pairs the text roles with their names
 * in a table.
 */
#include "framework/text_theme.h"

TextTheme TextTheme::withFamily(const QString &family) const
{
    TextTheme theme = *this;
    // Replaces a family that a role had set for itself too; size, weight and the other fields
    // stay. An empty string still counts as a set family, so font() would not turn to the default
    // one.
    for (TextStyle &style : theme.m_styles)
        style.fontFamily = family;
    return theme;
}

// The parameter has no name because only its type matters: it selects the overload for TextRole.
const EnumTable<TextRole> &enumTableOf(TextRole)
{
    // Built on the first call and shared afterwards. A role added to the enum needs its pair here
    // as well.
    static const EnumTable<TextRole> table("TextRole",
                                           {
                                               {TextRole::displayLarge, "displayLarge"},
                                               {TextRole::displayMedium, "displayMedium"},
                                               {TextRole::displaySmall, "displaySmall"},
                                               {TextRole::headlineLarge, "headlineLarge"},
                                               {TextRole::headlineMedium, "headlineMedium"},
                                               {TextRole::headlineSmall, "headlineSmall"},
                                               {TextRole::titleLarge, "titleLarge"},
                                               {TextRole::titleMedium, "titleMedium"},
                                               {TextRole::titleSmall, "titleSmall"},
                                               {TextRole::bodyLarge, "bodyLarge"},
                                               {TextRole::bodyMedium, "bodyMedium"},
                                               {TextRole::bodySmall, "bodySmall"},
                                               {TextRole::labelLarge, "labelLarge"},
                                               {TextRole::labelMedium, "labelMedium"},
                                               {TextRole::labelSmall, "labelSmall"},
                                           });
    return table;
}
