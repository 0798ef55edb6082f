#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <optional>

// Turns SVG text into pixels with librsvg drawing through cairo.
//
// QtSvg is not used: it renders the Tiny profile only and drops the filters, clip paths and
// masks that the built-in pictures (drop shadows) and exported design-file pictures use.
class SvgRenderer
{
public:
    // The picture drawn into an image of `pixelSize` (ARGB32 premultiplied, transparent ground),
    // fitted into that box the way the picture's own preserveAspectRatio asks (centred and kept in
    // proportion by default). Text that is not a picture gives a transparent image; an empty size
    // gives a null image. Never throws.
    static QImage render(const QByteArray &svg, QSize pixelSize);

    // The size the picture states for itself: its width and height, or the size of its viewBox
    // when it states none. Nothing when it states neither or cannot be read.
    static std::optional<QSizeF> intrinsicSize(const QByteArray &svg);
};
