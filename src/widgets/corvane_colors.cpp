#include "widgets/corvane_colors.h"

#include "widgets/theme_manager.h"

#include <algorithm>
#include <cmath>

namespace CorvaneColors {

QColor spinnerColor()
{
    return spinnerColor(ThemeManager::instance().isDarkMode());
}

QColor spinnerColor(bool dark)
{
    return dark ? Qt::white : Qt::black;
}

} // namespace CorvaneColors

QColor figmaColor(qint64 rgb, double opacity)
{
    // An opacity that is not a number draws nothing rather than an undefined alpha.
    const double alpha =
        std::isnan(opacity) ? 0.0 : std::clamp(std::floor(opacity * 255 / 100), 0.0, 255.0);
    return QColor::fromRgba((QRgb(alpha) << 24) | QRgb(rgb & 0xFFFFFF));
}
