#include "widgets/painting/backdrop_blur.h"

#include "widgets/painting/shadow_blur.h"

#include <QPainter>

#include <cmath>

BackdropBlur::BackdropBlur(double sigma, const QColor &fill, QWidget *parent)
    : QWidget(parent), m_sigma(sigma), m_fill(fill)
{
    // The pane paints every pixel of itself from what lies behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void BackdropBlur::setFill(const QColor &fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    update();
}

QImage BackdropBlur::grabBehind(int margin, QRect *area) const
{
    QWidget *host = parentWidget();
    const qreal ratio = devicePixelRatioF();
    const QRect wanted = geometry().adjusted(-margin, -margin, margin, margin);
    const QRect shown = host ? wanted.intersected(host->rect()) : QRect();
    *area = shown;
    if (shown.isEmpty())
        return {};
    QImage image((QSizeF(shown.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // The parent's own background, then each sibling below the pane in stacking order (the
    // order of the parent's children); the pane and what lies over it stay out.
    host->render(&image, QPoint(), QRegion(shown), QWidget::DrawWindowBackground);
    for (QObject *object : host->children()) {
        if (object == this)
            break;
        auto *sibling = qobject_cast<QWidget *>(object);
        if (!sibling || sibling->isWindow() || !sibling->isVisible())
            continue;
        const QRect overlap = shown.intersected(sibling->geometry());
        if (overlap.isEmpty())
            continue;
        sibling->render(&image, overlap.topLeft() - shown.topLeft(),
                        QRegion(overlap.translated(-sibling->pos())));
    }
    return image;
}

QImage BackdropBlur::behind() const
{
    QRect area;
    return grabBehind(0, &area);
}

void BackdropBlur::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect area;
    const QImage sharp = grabBehind(ShadowBlur::reach(m_sigma), &area);
    if (!sharp.isNull()) {
        const qreal ratio = sharp.devicePixelRatio();
        QImage soft = ShadowBlur::blurred(sharp, m_sigma * ratio);
        soft.setDevicePixelRatio(ratio);
        // Only the pane's own part of the blurred picture: the blur is clipped to its bounds.
        const QPoint offset = area.topLeft() - pos();
        painter.drawImage(QPointF(offset), soft);
    }
    painter.fillRect(rect(), m_fill);
}
