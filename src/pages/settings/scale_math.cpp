/*
 * Converts between scale, DPI, PPI and inches, and formats the results for display. The functions
 * keep no state, and those that divide by a PPI need it to be above zero.
 */
#include "pages/settings/scale_math.h"

#include "utils/extensions/num_ex.h"

#include <algorithm>
#include <cmath>

namespace ScaleMath {

double clampScale(double scale)
{
    return std::clamp(scale, minScale, maxScale);
}

double dpi(double scale)
{
    return scale * dpiAtScaleOne;
}

// A DPI of 400 gives 400 / 160 = 2.5, which is clamped to 2.
double scaleOfDpi(double dpi)
{
    return clampScale(dpi / dpiAtScaleOne);
}

double ppi(double dpi, double devicePixelRatio)
{
    return dpi * devicePixelRatio;
}

double menuWidth(double ppi, double viewWidth)
{
    // The view width is applied last and so wins over the minimum: a PPI of 160 gives 300, a PPI
    // of 320 gives 370, and either gives 280 in a view 280 wide.
    return std::min(std::max(ppi + menuMargin, minMenuWidth), viewWidth);
}

double inches(double physicalPixels, double ppi)
{
    return physicalPixels / ppi;
}

double diagonal(double physicalWidth, double physicalHeight, double ppi)
{
    // For 300 x 400 pixels at 100 PPI this is 500 / 100 = 5 inches.
    return std::sqrt(physicalWidth * physicalWidth + physicalHeight * physicalHeight) / ppi;
}

QString stripText(double ppi, double dpi, double scale)
{
    return QStringLiteral("PPI: ") + NumEx::i(ppi) + QStringLiteral("  DPI: ") + NumEx::i(dpi) +
           QStringLiteral("  Scale: ") + NumEx::d3(scale);
}

QString screenPixelsText(double physicalWidth, double physicalHeight)
{
    return NumEx::i(physicalWidth) + QStringLiteral(" x ") + NumEx::i(physicalHeight);
}

QString inchesText(double physicalWidth, double physicalHeight, double ppi)
{
    return NumEx::d(inches(physicalWidth, ppi)) + QStringLiteral("\" x ") +
           NumEx::d(inches(physicalHeight, ppi)) + QStringLiteral("\"");
}

QString diagonalText(double physicalWidth, double physicalHeight, double ppi)
{
    return NumEx::d1(diagonal(physicalWidth, physicalHeight, ppi)) + QStringLiteral("\"");
}

} // namespace ScaleMath
