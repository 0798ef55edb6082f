#pragma once

#include <QString>

// The arithmetic of the display-scale page. The scale says how many logical pixels make an
// inch: 160 per inch at scale 1, so the page's DPI is the scale x 160 and its PPI (physical
// pixels per inch) the DPI x the screen's device pixel ratio.
namespace ScaleMath {

constexpr double minScale = 0.25;
constexpr double maxScale = 2.0;
constexpr double dpiAtScaleOne = 160;
// The side menu is at least this wide, and the PPI plus this margin when that is wider.
constexpr double minMenuWidth = 300;
constexpr double menuMargin = 50;

double clampScale(double scale);
double dpi(double scale);
// The scale of a DPI, clamped (so the DPI stays between 40 and 320).
double scaleOfDpi(double dpi);
double ppi(double dpi, double devicePixelRatio);
// PPI + 50, at least 300, at most the view's logical width.
double menuWidth(double ppi, double viewWidth);
double inches(double physicalPixels, double ppi);
double diagonal(double physicalWidth, double physicalHeight, double ppi);

// "PPI: <n>  DPI: <n>  Scale: <n>".
QString stripText(double ppi, double dpi, double scale);
// "<w> x <h>" in whole pixels.
QString screenPixelsText(double physicalWidth, double physicalHeight);
// "<w>\" x <h>\"", at most two decimals.
QString inchesText(double physicalWidth, double physicalHeight, double ppi);
// "<d>\"", at most one decimal.
QString diagonalText(double physicalWidth, double physicalHeight, double ppi);

} // namespace ScaleMath
