#include "widgets/general/people/avatar_surface.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/pictures/network_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QWidget>

#include <cmath>

QRectF AvatarSurface::overlayBox(const Look &look)
{
    const double inset = std::max(0.0, look.borderWidth);
    return QRectF(inset, inset, look.size - 2 * inset, look.size - 2 * inset);
}

const QPixmap &AvatarSurface::pixmap(NetworkPicture &picture, const Look &look, double ratio,
                                     const QWidget *view)
{
    const int side = int(std::ceil(look.size));
    const QPixmap cover = picture.state() == NetworkPicture::State::loaded
                              ? picture.cover(QSize(side, side), ratio)
                              : QPixmap();
    const Key key{int(picture.state()), cover.cacheKey(), ratio, look};
    if (m_pixmap.isNull() || !(key == m_key)) {
        m_key = key;
        m_pixmap = QPixmap(QSize(side, side) * ratio);
        m_pixmap.setDevicePixelRatio(ratio);
        m_pixmap.fill(Qt::transparent);
        QPainter painter(&m_pixmap);
        draw(painter, picture, cover, view);
    }
    return m_pixmap;
}

void AvatarSurface::draw(QPainter &painter, NetworkPicture &picture, const QPixmap &cover,
                         const QWidget *view) const
{
    const Look &look = m_key.look;
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, look.size, look.size);
    QPainterPath circle;
    circle.addEllipse(box);
    painter.setClipPath(circle);

    if (!cover.isNull()) {
        painter.drawPixmap(QPointF(0, 0), cover);
    } else if (picture.state() == NetworkPicture::State::loading) {
        painter.fillPath(circle, CorvaneTheme::of(view).color(ColorRole::avatarLoadingGround));
    } else if (picture.state() == NetworkPicture::State::failed) {
        const QIcon error = view->style()->standardIcon(QStyle::SP_MessageBoxCritical);
        const double side = look.size * 0.6;
        error.paint(&painter,
                    QRectF((look.size - side) / 2, (look.size - side) / 2, side, side).toRect());
    }

    if (look.overlay) {
        QPainterPath tint;
        tint.addEllipse(overlayBox(look));
        painter.fillPath(tint, *look.overlay);
    }

    if (look.border) {
        const double w = look.borderWidth;
        QPainterPath ring;
        ring.addEllipse(box);
        QPainterPath inner;
        inner.addEllipse(box.adjusted(w, w, -w, -w));
        painter.fillPath(ring.subtracted(inner), *look.border);
    }
}
