/*
 * Scales a picture until it covers the whole box, draws it centred on a transparent image of the
 * box's device size, and lets that image's edges cut off the excess. The result carries the device
 * pixel ratio, so it draws at the logical size.
 */
#include "widgets/painting/image_fit.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ImageFit {

QPixmap cover(const QImage &image, QSize logicalSize, double devicePixelRatio, bool circle)
{
    if (image.isNull() || logicalSize.isEmpty())
        return {};
    // Rounded up, so a fractional ratio never leaves the pixmap short of the box.
    const QSize pixels(int(std::ceil(logicalSize.width() * devicePixelRatio)),
                       int(std::ceil(logicalSize.height() * devicePixelRatio)));
    const QImage scaled =
        image.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter painter(&out);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (circle) {
            QPainterPath path;
            path.addEllipse(QRectF(QPointF(0, 0), QSizeF(pixels)));
            painter.setClipPath(path);
        }
        // The offset is zero or negative: a 200 x 100 picture for a 100 x 100 box stays 200 wide
        // and starts at x = -50, losing 50 on either side.
        painter.drawImage(QPointF((pixels.width() - scaled.width()) / 2.0,
                                  (pixels.height() - scaled.height()) / 2.0),
                          scaled);
    }
    QPixmap pixmap = QPixmap::fromImage(out);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace ImageFit
