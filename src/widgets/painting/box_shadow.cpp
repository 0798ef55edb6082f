/*
 * Draws a box's shadow as a cached pixmap. The box is moved and grown in logical pixels, its
 * rounded shape is drawn as a mask in device pixels, and ShadowBlur turns that mask into the
 * coloured, blurred picture. Only the place of drawing depends on the box's position, so equal
 * boxes share one picture.
 */
#include "widgets/painting/box_shadow.h"

#include "widgets/painting/shadow_blur.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <cmath>

double BoxShadow::blurSigma() const
{
    // Radius 10 gives 6.27; radius 0 gives 0 rather than 0.5, which keeps the edge sharp.
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

void BoxShadow::paint(QPainter &painter, const QRectF &box, double radius) const
{
    const QRectF shape =
        box.translated(offset).adjusted(-spreadRadius, -spreadRadius, spreadRadius, spreadRadius);
    // A negative spread can shrink the box to nothing.
    if (shape.isEmpty() || color.alpha() == 0)
        return;
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double sigma = blurSigma() * dpr;
    const int margin = ShadowBlur::reach(sigma);
    const QSize pixels(int(std::ceil(shape.width() * dpr)), int(std::ceil(shape.height() * dpr)));
    const double cornerRadius = std::max(0.0, radius + spreadRadius);

    // The offset is left out because it moves the picture without changing it; the margin follows
    // from sigma.
    const QString key = QStringLiteral("boxshadow:%1x%2:%3:%4:%5")
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(cornerRadius * dpr)
                            .arg(sigma)
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        QImage coverage(pixels, QImage::Format_ARGB32_Premultiplied);
        coverage.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the mask is read.
            QPainter mask(&coverage);
            mask.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), cornerRadius * dpr,
                                cornerRadius * dpr);
            mask.fillPath(path, Qt::black);
        }
        pixmap = QPixmap::fromImage(ShadowBlur::shadowOf(coverage, sigma, margin, color, 1.0));
        QPixmapCache::insert(key, pixmap);
    }
    // Set after the lookup as well: the key holds device sizes only, so a picture found may have
    // been made at another ratio.
    pixmap.setDevicePixelRatio(dpr);
    // The picture is larger by the margin on each side, so it starts that much further up and
    // left, in logical pixels.
    painter.drawPixmap(shape.topLeft() - QPointF(margin / dpr, margin / dpr), pixmap);
}
