#include "widgets/corvane_text_styles.h"

namespace CorvaneTextStyles {

const QList<Row> &table()
{
    static const QList<Row> rows{
        {TextRole::displayLarge, 96, 300, -1.5, Emphasis::medium},
        {TextRole::displayMedium, 60, 300, -0.5, Emphasis::medium},
        {TextRole::displaySmall, 48, 400, 0, Emphasis::medium},
        {TextRole::headlineLarge, 40, 400, 0.25, Emphasis::medium},
        {TextRole::headlineMedium, 34, 400, 0.25, Emphasis::medium},
        {TextRole::headlineSmall, 24, 400, 0, Emphasis::high},
        {TextRole::titleLarge, 20, 500, 0.15, Emphasis::high},
        {TextRole::titleMedium, 16, 400, 0.15, Emphasis::high},
        {TextRole::titleSmall, 14, 500, 0.1, Emphasis::high},
        {TextRole::bodyLarge, 16, 400, 0.5, Emphasis::high},
        {TextRole::bodyMedium, 14, 400, 0.25, Emphasis::high},
        {TextRole::bodySmall, 12, 400, 0.4, Emphasis::medium},
        {TextRole::labelLarge, 14, 500, 1.25, Emphasis::high},
        {TextRole::labelMedium, 11, 400, 1.5, Emphasis::full},
        {TextRole::labelSmall, 10, 400, 1.5, Emphasis::full},
    };
    return rows;
}

QRgb color(Emphasis emphasis, Brightness ground)
{
    const bool dark = ground == Brightness::dark;
    switch (emphasis) {
    case Emphasis::medium:
        return dark ? 0xB3FFFFFF : 0x8A000000;
    case Emphasis::high:
        return dark ? 0xFFFFFFFF : 0xDD000000;
    case Emphasis::full:
        break;
    }
    return dark ? 0xFFFFFFFF : 0xFF000000;
}

TextTheme textTheme(Brightness ground)
{
    TextTheme theme;
    for (const Row &row : table()) {
        TextStyle style;
        style.color = QColor::fromRgba(color(row.emphasis, ground));
        style.fontSize = row.fontSize;
        style.fontWeight = row.fontWeight;
        style.letterSpacing = row.letterSpacing;
        theme.setStyle(row.role, style);
    }
    return theme;
}

} // namespace CorvaneTextStyles
