#pragma once

#include <QColor>
#include <QString>

// Colour arithmetic for the screens: CSS text, and lightness moved in the HSL form (hue,
// saturation, lightness, alpha; each of the last three from 0 to 1, hue in degrees). Going
// back to a colour keeps the alpha and rounds each channel to the nearest of 0 to 255.
namespace ColorEx {

struct Hsl
{
    double hue = 0;
    double saturation = 0;
    double lightness = 0;
    double alpha = 1;
};

// "#" and red, green and blue as two lower-case hex digits each (alpha dropped): "#0088bb".
QString cssRGB(const QColor &color);

Hsl hsl(const QColor &color);
QColor fromHsl(const Hsl &hsl);

// The channel-by-channel linear blend from `from` (t = 0) to `to` (t = 1), alpha included;
// t is kept within 0 to 1.
QColor lerp(const QColor &from, const QColor &to, double t);

// Lightness raised by 0.04, kept within 0 to 1.
QColor lighten(const QColor &color);
// Lightness lowered by 0.1, kept within 0 to 1.
QColor darken(const QColor &color);
// Lightness moved 0.1 toward the middle: lowered from 0.5 up, raised below 0.5.
QColor smartAdjust(const QColor &color);

} // namespace ColorEx
