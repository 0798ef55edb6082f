/*
 * Converts colours between RGB and hue, saturation and lightness, and derives blended, lighter and
 * darker variants. The lightness functions read a colour with `hsl`, shift its lightness and
 * rebuild it with `fromHsl`, so hue, saturation and alpha carry over apart from rounding.
 */
#include "utils/extensions/color_ex.h"

#include <algorithm>
#include <cmath>

namespace {

// The non-negative remainder, as the colour formulas want it.
double colorModulo(double value, double divisor)
{
    // `std::fmod` keeps the sign of the value: -1 modulo 6 gives -1, which becomes 5 here. Magenta
    // relies on this to get hue 300 instead of -60.
    const double rest = std::fmod(value, divisor);
    return rest < 0 ? rest + divisor : rest;
}

QColor colorWithLightness(const QColor &color, double lightness)
{
    ColorEx::Hsl form = ColorEx::hsl(color);
    form.lightness = std::clamp(lightness, 0.0, 1.0);
    return ColorEx::fromHsl(form);
}

int colorChannel(double value)
{
    // Rounds to the nearest step, so 0.5 gives 127.5 and then 128.
    return std::clamp(int(std::lround(value * 255)), 0, 255);
}

} // namespace

namespace ColorEx {

QString cssRGB(const QColor &color)
{
    // Each channel is padded to two digits and alpha is dropped: 255, 10, 0 becomes #ff0a00.
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'));
}

QColor lerp(const QColor &from, const QColor &to, double t)
{
    // Outside 0 to 1 the result is the nearer end colour. Between 0 and 200, a `t` of 0.25 gives
    // 50.
    const double k = std::clamp(t, 0.0, 1.0);
    const auto mix = [k](int a, int b) { return int(std::lround(a + (b - a) * k)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()), mix(from.alpha(), to.alpha()));
}

Hsl hsl(const QColor &color)
{
    const double red = color.red() / 255.0;
    const double green = color.green() / 255.0;
    const double blue = color.blue() / 255.0;
    const double max = std::max({red, green, blue});
    const double min = std::min({red, green, blue});
    const double delta = max - min;

    Hsl form;
    form.alpha = color.alpha() / 255.0;
    // The strongest channel picks the sector. For 51, 102, 153 blue leads, so the hue is 60 *
    // (-0.5 + 4) = 210, with lightness 0.4 and saturation 0.5.
    if (delta > 0) {
        if (max == red)
            form.hue = 60 * colorModulo((green - blue) / delta, 6);
        else if (max == green)
            form.hue = 60 * ((blue - red) / delta + 2);
        else
            form.hue = 60 * ((red - green) / delta + 4);
    }
    form.lightness = (max + min) / 2;
    form.saturation = form.lightness == 1.0
                          ? 0.0
                          : std::clamp(delta / (1.0 - std::abs(2 * form.lightness - 1)), 0.0, 1.0);
    return form;
}

QColor fromHsl(const Hsl &form)
{
    const double chroma = (1 - std::abs(2 * form.lightness - 1)) * form.saturation;
    const double hue = colorModulo(form.hue, 360);
    const double secondary = chroma * (1 - std::abs(colorModulo(hue / 60, 2) - 1));
    // `match` is added to all three channels to reach the lightness. Hue 210, saturation 0.5 and
    // lightness 0.4 give chroma 0.4, secondary 0.2 and match 0.2, hence 51, 102, 153 again.
    const double match = form.lightness - chroma / 2;

    double red = 0, green = 0, blue = 0;
    if (hue < 60) {
        red = chroma;
        green = secondary;
    } else if (hue < 120) {
        red = secondary;
        green = chroma;
    } else if (hue < 180) {
        green = chroma;
        blue = secondary;
    } else if (hue < 240) {
        green = secondary;
        blue = chroma;
    } else if (hue < 300) {
        red = secondary;
        blue = chroma;
    } else {
        red = chroma;
        blue = secondary;
    }
    return QColor(colorChannel(red + match), colorChannel(green + match),
                  colorChannel(blue + match), colorChannel(form.alpha));
}

QColor lighten(const QColor &color)
{
    return colorWithLightness(color, hsl(color).lightness + 0.04);
}

QColor darken(const QColor &color)
{
    return colorWithLightness(color, hsl(color).lightness - 0.1);
}

QColor smartAdjust(const QColor &color)
{
    const double lightness = hsl(color).lightness;
    // Moves towards the middle from either side: 0.3 rises to 0.4, while exactly 0.5 counts as
    // light and drops to 0.4.
    return colorWithLightness(color, lightness >= 0.5 ? lightness - 0.1 : lightness + 0.1);
}

} // namespace ColorEx
