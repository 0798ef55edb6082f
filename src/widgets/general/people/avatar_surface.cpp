/*
 * Composes the round picture once and hands out the cached pixmap while nothing it is keyed on
 * changes. `pixmap` builds a key from the picture's state and the look, and on a miss paints in
 * layers: content clipped to the circle, then the tint, then the ring.
 */
#include "widgets/general/people/avatar_surface.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/pictures/network_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QStyle>

#include <cmath>

namespace {

QString avatarSurfaceKey(const NetworkPicture &picture, const AvatarSurface::Look &look,
                         const QColor &ground)
{
    // A missing colour is written as "-", which keeps it apart from a fully transparent one,
    // written as "0".
    const auto rgba = [](const std::optional<QColor> &color) {
        return color ? QString::number(color->rgba(), 16) : QStringLiteral("-");
    };
    // Whatever changes the drawing through the look must be part of this key, or a stale pixmap
    // would be returned. The image's own key counts only once it is loaded.
    return QStringLiteral("avatar:%1:%2:%3:%4:%5:%6:%7:%8")
        .arg(int(picture.state()))
        .arg(picture.state() == NetworkPicture::State::loaded ? picture.image().cacheKey() : 0)
        .arg(look.size)
        .arg(look.devicePixelRatio)
        .arg(look.borderWidth)
        .arg(rgba(look.border), rgba(look.overlay))
        .arg(ground.rgba(), 0, 16);
}

} // namespace

QRectF AvatarSurface::overlayBox(const Look &look)
{
    // A negative border counts as none. Size 24 with a border of 2 gives a box at (2, 2), 20
    // across.
    const double inset = std::max(0.0, look.borderWidth);
    return QRectF(inset, inset, look.size - 2 * inset, look.size - 2 * inset);
}

QPixmap AvatarSurface::pixmap(NetworkPicture &picture, const Look &look, const ThemeData &theme,
                              const QStyle *style)
{
    const QColor ground = theme.color(ColorRole::avatarLoadingGround);
    const QString key = avatarSurfaceKey(picture, look, ground);
    QPixmap surface;
    if (QPixmapCache::find(key, &surface))
        return surface;

    const int side = int(std::ceil(look.size));
    const double ratio = look.devicePixelRatio;
    // Allocated in device pixels but painted in logical ones: a side of 24 at ratio 2 makes a 48
    // pixel square.
    surface = QPixmap(QSize(side, side) * ratio);
    surface.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, and the corners outside the clip are never painted, so
    // it is cleared first.
    surface.fill(Qt::transparent);
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, look.size, look.size);
    QPainterPath circle;
    circle.addEllipse(box);
    painter.setClipPath(circle);

    if (picture.state() == NetworkPicture::State::loaded) {
        painter.drawPixmap(QPointF(0, 0), picture.cover(QSize(side, side), ratio));
    } else if (picture.state() == NetworkPicture::State::loading) {
        painter.fillPath(circle, ground);
    } else if (picture.state() == NetworkPicture::State::failed && style) {
        const QIcon error = style->standardIcon(QStyle::SP_MessageBoxCritical);
        // For size 40 the icon is 24 across and starts at 8. Without a style a failed picture has
        // no icon.
        const double mark = look.size * 0.6;
        error.paint(&painter,
                    QRectF((look.size - mark) / 2, (look.size - mark) / 2, mark, mark).toRect());
    }

    if (look.overlay) {
        QPainterPath tint;
        tint.addEllipse(overlayBox(look));
        painter.fillPath(tint, *look.overlay);
    }

    if (look.border && look.borderWidth > 0) {
        const double w = look.borderWidth;
        // The ring is the full circle minus a smaller one, so a half-transparent border colour
        // does not darken the picture inside it.
        QPainterPath inner;
        inner.addEllipse(box.adjusted(w, w, -w, -w));
        painter.fillPath(circle.subtracted(inner), *look.border);
    }
    // Painting must end before the pixmap is shared with the cache and the caller.
    painter.end();
    QPixmapCache::insert(key, surface);
    return surface;
}
