#pragma once

#include "widgets/svg/svg_color_filter.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPixmap>
#include <QSizeF>

#include <memory>
#include <optional>

class QPainter;
class QRectF;

// A picture view of SVG text: the text, an optional size of its own, an optional colour filter
// and an optional soft shadow. Cheap to copy (the text is shared).
//
// A picture without a size of its own is sized by the space it is drawn into and keeps its
// proportions; `sizeHint` then answers the size the picture states. Drawn pixels are cached per
// text, pixel size, device pixel ratio, filter and shadow, so lists that draw the same icon in
// many rows parse and draw it once.
class SvgPicture
{
public:
    struct Shadow
    {
        double sigma = 0;   // blur sigma in logical pixels
        double opacity = 0; // of the shadow's colour
        QColor color = QColor(Qt::black);
    };

    SvgPicture() = default;
    explicit SvgPicture(QByteArray svg, std::optional<QSizeF> size = std::nullopt);

    SvgPicture withFilter(std::shared_ptr<const SvgColorFilter> filter) const;
    SvgPicture withShadow(Shadow shadow) const;

    bool isNull() const { return !m_data; }
    QByteArray svg() const;
    const std::optional<QSizeF> &size() const { return m_size; }
    const std::shared_ptr<const SvgColorFilter> &filter() const { return m_filter; }
    const std::optional<Shadow> &shadow() const { return m_shadow; }

    // The size the picture states for itself (width and height, else its viewBox); empty when
    // it states none.
    QSizeF intrinsicSize() const;
    // Its own size, else the size it states.
    QSizeF sizeHint() const;

    // How far the shadow reaches past the picture's box, in logical pixels.
    QMarginsF overflow() const;

    // The picture drawn at `logicalSize` for `devicePixelRatio`, filter and shadow applied; with
    // a shadow the image is larger by `overflow()` on every side. Not cached.
    QImage toImage(const QSizeF &logicalSize, double devicePixelRatio) const;
    // As `toImage`, as a pixmap with its device pixel ratio set, from the pixmap cache.
    QPixmap pixmap(const QSizeF &logicalSize, double devicePixelRatio) const;

    // Draws the picture into `box` (the shadow may reach past it), at the pixel density of the
    // painter's device.
    void paint(QPainter &painter, const QRectF &box) const;

private:
    struct Data;
    QString cacheKey(QSize pixels, double devicePixelRatio) const;

    std::shared_ptr<Data> m_data;
    std::optional<QSizeF> m_size;
    std::shared_ptr<const SvgColorFilter> m_filter;
    std::optional<Shadow> m_shadow;
};
