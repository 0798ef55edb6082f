#include "widgets/corvane_colors.h"

#include <algorithm>
#include <cmath>

const EnumTable<ColorRole, ColorColumns> &enumTableOf(ColorRole)
{
    static const EnumTable<ColorRole, ColorColumns> table("ColorRole", CorvaneColors::table);
    return table;
}

QColor figmaColor(qint64 rgb, double opacity)
{
    // An opacity that is not a number draws nothing rather than an undefined alpha.
    const double alpha =
        std::isnan(opacity) ? 0.0 : std::clamp(std::floor(opacity * 255 / 100), 0.0, 255.0);
    return QColor::fromRgba((QRgb(alpha) << 24) | QRgb(rgb & 0xFFFFFF));
}
