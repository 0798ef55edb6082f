#include "framework/text_theme.h"

TextTheme TextTheme::withFamily(const QString &family) const
{
    TextTheme theme = *this;
    for (TextStyle &style : theme.m_styles)
        style.fontFamily = family;
    return theme;
}

const QList<TextRole> &TextTheme::roles()
{
    static const QList<TextRole> all = [] {
        QList<TextRole> list;
        for (int i = 0; i < roleCount; ++i)
            list.append(TextRole(i));
        return list;
    }();
    return all;
}

QString TextTheme::roleName(TextRole role)
{
    static const char *const names[roleCount] = {
        "displayLarge",  "displayMedium", "displaySmall", "headlineLarge", "headlineMedium",
        "headlineSmall", "titleLarge",    "titleMedium",  "titleSmall",    "bodyLarge",
        "bodyMedium",    "bodySmall",     "labelLarge",   "labelMedium",   "labelSmall",
    };
    return QLatin1String(names[int(role)]);
}
