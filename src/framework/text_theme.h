#pragma once

#include "framework/enum_table.h"
#include "framework/text_style.h"

#include <QList>
#include <QString>

#include <array>

// The named text styles of a theme, by role. Screens name a role ("the theme's large title
// style") rather than a size, so both themes, and a later change of the type scale, reach every
// screen at once.
enum class TextRole {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
    labelSmall,
};

const EnumTable<TextRole> &enumTableOf(TextRole);

class TextTheme
{
public:
    static constexpr int roleCount = int(TextRole::labelSmall) + 1;

    const TextStyle &style(TextRole role) const { return m_styles[size_t(role)]; }
    void setStyle(TextRole role, TextStyle style) { m_styles[size_t(role)] = std::move(style); }

    const TextStyle &displayLarge() const { return style(TextRole::displayLarge); }
    const TextStyle &displayMedium() const { return style(TextRole::displayMedium); }
    const TextStyle &displaySmall() const { return style(TextRole::displaySmall); }
    const TextStyle &headlineLarge() const { return style(TextRole::headlineLarge); }
    const TextStyle &headlineMedium() const { return style(TextRole::headlineMedium); }
    const TextStyle &headlineSmall() const { return style(TextRole::headlineSmall); }
    const TextStyle &titleLarge() const { return style(TextRole::titleLarge); }
    const TextStyle &titleMedium() const { return style(TextRole::titleMedium); }
    const TextStyle &titleSmall() const { return style(TextRole::titleSmall); }
    const TextStyle &bodyLarge() const { return style(TextRole::bodyLarge); }
    const TextStyle &bodyMedium() const { return style(TextRole::bodyMedium); }
    const TextStyle &bodySmall() const { return style(TextRole::bodySmall); }
    const TextStyle &labelLarge() const { return style(TextRole::labelLarge); }
    const TextStyle &labelMedium() const { return style(TextRole::labelMedium); }
    const TextStyle &labelSmall() const { return style(TextRole::labelSmall); }

    // Every style with `family` as its font family.
    TextTheme withFamily(const QString &family) const;

    friend bool operator==(const TextTheme &, const TextTheme &) = default;

private:
    std::array<TextStyle, roleCount> m_styles;
};
