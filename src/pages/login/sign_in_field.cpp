#include "pages/login/sign_in_field.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

QIcon signInEyeIcon(bool crossed, const QColor &color, double devicePixelRatio)
{
    // Drawn with the painter rather than as an SVG picture: the sign-in screen is the first
    // screen of a start, and an SVG would load the picture library before it can show.
    constexpr double side = 24;
    QPixmap pixmap(
        QSize(int(std::ceil(side * devicePixelRatio)), int(std::ceil(side * devicePixelRatio))));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The eye: its outline around a ring and the pupil, on a 24 x 24 grid.
    QPainterPath eye;
    eye.moveTo(12, 5);
    eye.cubicTo(7, 5, 2.7, 8.1, 1, 12.5);
    eye.cubicTo(2.7, 16.9, 7, 20, 12, 20);
    eye.cubicTo(17, 20, 21.3, 16.9, 23, 12.5);
    eye.cubicTo(21.3, 8.1, 17, 5, 12, 5);
    eye.closeSubpath();
    eye.addEllipse(QPointF(12, 12.5), 5, 5);
    eye.addEllipse(QPointF(12, 12.5), 3, 3);
    painter.fillPath(eye, color);
    if (crossed) {
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
    }
    painter.end();
    return QIcon(pixmap);
}
