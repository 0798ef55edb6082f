#pragma once

#include "widgets/svg/svg_picture.h"

#include <QPointF>
#include <QSizeF>
#include <QTransform>
#include <QWidget>

#include <optional>

// The calibration picture of the display-scale page under a scale-and-translate transformation,
// which the user drags (mouse) and zooms (wheel, touchpad pinch) between the scale bounds unless
// the view is locked. The transformation is relative to the view's centre: with no translation
// the picture stands centred at any scale. Each drag, wheel step or pinch ends with
// `interactionEnded`.
class ScalePictureView : public QWidget
{
    Q_OBJECT
public:
    // One wheel notch zooms by this factor.
    static constexpr double wheelStep = 1.1;

    explicit ScalePictureView(QWidget *parent = nullptr);

    // The picture and the size it is drawn at before the transformation.
    void setPicture(SvgPicture picture, QSizeF size);
    QSizeF pictureSize() const { return m_size; }

    const QTransform &transformation() const { return m_transform; }
    void setTransformation(const QTransform &transform);
    // The scale on both axes and the translation.
    static QTransform matrix(double scale, double x, double y);

    void setScaleBounds(double minScale, double maxScale);
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);

    // Zooms by `factor` around `focus` (view coordinates), within the bounds, unless locked;
    // answers whether the transformation changed.
    bool zoomBy(double factor, QPointF focus);

Q_SIGNALS:
    void interactionEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    double currentScale() const;

    SvgPicture m_picture;
    QSizeF m_size;
    QTransform m_transform;
    double m_minScale = 0.25;
    double m_maxScale = 2.0;
    bool m_locked = false;
    std::optional<QPointF> m_dragFrom;
    QTransform m_dragStart;
};
