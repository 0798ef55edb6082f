#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>

// Pictures drawn to fill a box: scaled to cover it, keeping their proportions, and cut to it
// around their centre (the "cover" fit of avatars and project pictures).
namespace ImageFit {

// The picture covering a box of `logicalSize` at `devicePixelRatio`, optionally cut to the
// circle inscribed in it.
QPixmap cover(const QImage &image, QSize logicalSize, double devicePixelRatio, bool circle = false);

} // namespace ImageFit
