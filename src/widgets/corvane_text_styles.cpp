/*
 * Keeps the text styles in one list and turns them into a `TextTheme` for a light or dark ground:
 * sizes, weights and spacings are the same on both, and the colour alone depends on the ground.
 */
#include "widgets/corvane_text_styles.h"

#include "widgets/corvane_colors.h"

namespace CorvaneTextStyles {

const QList<Row> &table()
{
    // Built on the first call and kept until exit, so callers may hold the reference.
    static const QList<Row> rows{
        {TextRole::displayLarge, 96, 300, -1.5, ColorRole::textMedium},
        {TextRole::displayMedium, 60, 300, -0.5, ColorRole::textMedium},
        {TextRole::displaySmall, 48, 400, 0, ColorRole::textMedium},
        {TextRole::headlineLarge, 40, 400, 0.25, ColorRole::textMedium},
        {TextRole::headlineMedium, 34, 400, 0.25, ColorRole::textMedium},
        {TextRole::headlineSmall, 24, 400, 0, ColorRole::textHigh},
        {TextRole::titleLarge, 20, 500, 0.15, ColorRole::textHigh},
        {TextRole::titleMedium, 16, 400, 0.15, ColorRole::textHigh},
        {TextRole::titleSmall, 14, 500, 0.1, ColorRole::textHigh},
        {TextRole::bodyLarge, 16, 400, 0.5, ColorRole::textHigh},
        {TextRole::bodyMedium, 14, 400, 0.25, ColorRole::textHigh},
        {TextRole::bodySmall, 12, 400, 0.4, ColorRole::textMedium},
        {TextRole::labelLarge, 14, 500, 1.25, ColorRole::textHigh},
        {TextRole::labelMedium, 11, 400, 1.5, ColorRole::textFull},
        {TextRole::labelSmall, 10, 400, 1.5, ColorRole::textFull},
    };
    return rows;
}

TextTheme textTheme(Brightness ground)
{
    TextTheme theme;
    for (const Row &row : table()) {
        TextStyle style;
        // `bodySmall`, for one, is 12, weight 400, spacing 0.4 on either ground, with `textMedium`
        // looked up in that ground's column. `fromRgba` keeps the alpha, which `QColor(QRgb)`
        // would drop.
        style.color = QColor::fromRgba(CorvaneColors::column(row.color, ground));
        style.fontSize = row.fontSize;
        style.fontWeight = row.fontWeight;
        style.letterSpacing = row.letterSpacing;
        theme.setStyle(row.role, style);
    }
    return theme;
}

} // namespace CorvaneTextStyles
