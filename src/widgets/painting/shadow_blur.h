#pragma once

#include <QColor>
#include <QImage>

// The soft shadow of a drawn picture: its coverage blurred with a Gaussian and filled with one
// colour; and the same Gaussian over every channel of a picture (what a frosted panel shows of
// what lies behind it). Separable (one horizontal and one vertical pass per channel), so the
// cost grows with the radius, not its square.
namespace ShadowBlur {

// The coverage of `source` (premultiplied ARGB) blurred with `sigma` device pixels and filled
// with `color` at `opacity`, on an image larger by `margin` on every side so that the blur is
// not cut off. A sigma of 0 or less gives the unblurred coverage.
QImage shadowOf(const QImage &source, double sigma, int margin, const QColor &color,
                double opacity);

// `source` (converted to premultiplied ARGB) with every channel blurred with `sigma` device
// pixels, the same size; what lies beyond its edges counts as transparent, so a caller that
// wants a blur without a dark rim passes a larger picture and keeps its middle.
QImage blurred(const QImage &source, double sigma);

// How far a blur of `sigma` reaches: three sigmas, rounded up.
int reach(double sigma);

} // namespace ShadowBlur
