/*
 * Draws a vector picture and turns mouse, wheel and pinch input into a new transformation for it.
 * The input handlers end up in `setTransformation`, which stores the result and asks for a
 * repaint; `paintEvent` then maps the picture's box through it. A drag works from the
 * transformation remembered at the press, a zoom from the present one. Translations count from the
 * view's centre, so mouse positions are converted before a zoom uses them.
 */
#include "pages/settings/scale_picture_view.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

ScalePictureView::ScalePictureView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("scalePicture"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::OpenHandCursor);
}

void ScalePictureView::setPicture(SvgPicture picture, QSizeF size)
{
    m_picture = std::move(picture);
    m_size = size;
    update();
}

QTransform ScalePictureView::matrix(double scale, double x, double y)
{
    return QTransform(scale, 0, 0, scale, x, y);
}

void ScalePictureView::setTransformation(const QTransform &transform)
{
    m_transform = transform;
    update();
}

// `minScale` must not exceed `maxScale`, since `zoomBy` clamps between them. The present
// transformation stays as it is until the next zoom.
void ScalePictureView::setScaleBounds(double minScale, double maxScale)
{
    m_minScale = minScale;
    m_maxScale = maxScale;
}

void ScalePictureView::setLocked(bool locked)
{
    m_locked = locked;
    // Ends a drag under way: later moves find no start point and leave the picture where it is.
    m_dragFrom.reset();
    setCursor(locked ? Qt::ArrowCursor : Qt::OpenHandCursor);
}

double ScalePictureView::currentScale() const
{
    return std::max(std::abs(m_transform.m11()), std::abs(m_transform.m22()));
}

bool ScalePictureView::zoomBy(double factor, QPointF focus)
{
    // The negated test refuses NaN as well as the zero or negative factor that a pinch value of -1
    // or less gives.
    if (m_locked || !(factor > 0))
        return false;
    const double from = currentScale();
    const double to = std::clamp(from * factor, m_minScale, m_maxScale);
    if (to == from)
        return false;
    // The point of the picture under the focus stays under it.
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QPointF p = focus - centre;
    const QPointF t(m_transform.dx(), m_transform.dy());
    // From scale 1 without translation, a factor of 1.1 at p = (100, 0) gives next = (-10, 0): the
    // picture point 100 lands on 110 - 10 = 100 again.
    const QPointF next = p - (p - t) * (to / from);
    setTransformation(matrix(to, next.x(), next.y()));
    return true;
}

void ScalePictureView::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull() || m_size.isEmpty())
        return;
    QPainter painter(this);
    // Drawn at its transformed size rather than scaled afterwards, so lines stay sharp.
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The box is centred on the origin, so scaling spreads it evenly. A 200 x 100 picture at scale
    // 2 moved by (10, 0) gives a 400 x 200 box at (-190, -100), before the shift to the view's
    // centre.
    const QRectF box = m_transform.mapRect(
        QRectF(-m_size.width() / 2, -m_size.height() / 2, m_size.width(), m_size.height()));
    m_picture.paint(painter, box.translated(centre));
}

void ScalePictureView::mousePressEvent(QMouseEvent *event)
{
    if (m_locked || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragFrom = event->position();
    m_dragStart = m_transform;
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void ScalePictureView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom || m_locked) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Measured from the press, not from the previous move, so rounding does not add up over a long
    // drag.
    const QPointF moved = event->position() - *m_dragFrom;
    setTransformation(matrix(std::max(std::abs(m_dragStart.m11()), std::abs(m_dragStart.m22())),
                             m_dragStart.dx() + moved.x(), m_dragStart.dy() + moved.y()));
    event->accept();
}

void ScalePictureView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragFrom || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragFrom.reset();
    setCursor(m_locked ? Qt::ArrowCursor : Qt::OpenHandCursor);
    event->accept();
    Q_EMIT interactionEnded();
}

void ScalePictureView::wheelEvent(QWheelEvent *event)
{
    if (m_locked) {
        event->ignore();
        return;
    }
    // Qt reports 120 for one notch. A delta of 60 is half a notch and zooms by the square root of
    // 1.1, about 1.049.
    const double notches = event->angleDelta().y() / 120.0;
    event->accept();
    if (notches == 0)
        return;
    zoomBy(std::pow(wheelStep, notches), event->position());
    Q_EMIT interactionEnded();
}

bool ScalePictureView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (m_locked)
            return true;
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoomBy(1 + gesture->value(), gesture->position());
            return true;
        }
        if (gesture->gestureType() == Qt::EndNativeGesture) {
            Q_EMIT interactionEnded();
            return true;
        }
    }
    return QWidget::event(event);
}
