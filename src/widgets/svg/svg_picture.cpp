/*
 * Turns SVG text into pixels at a requested size and density, and caches the result. Painting asks
 * for a pixmap, which comes from Qt's pixmap cache or is made from a freshly built image. That
 * image is read from a prerendered PNG when one fits, else drawn by the renderer, and then
 * filtered and shadowed. Copies of a picture share the text, its digest and the size it states,
 * while own size, filter and shadow belong to the single copy.
 */
#include "widgets/svg/svg_picture.h"

#include "utils/app_assets.h"
#include "widgets/painting/shadow_blur.h"
#include "widgets/svg/svg_renderer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>

#include <cmath>

namespace {

// Where a picture drawn at build time lies (tools/svg_prerender): "<digest>.size" holds the size
// it states, "<digest>-<w>x<h>.png" its pixels at that size.
QString prerenderedPath(const QByteArray &digest, const QString &suffix)
{
    AppAssets::ensureLoaded();
    return QStringLiteral(":/prerendered/") + QString::fromLatin1(digest) + suffix;
}

std::optional<QSizeF> prerenderedSize(const QByteArray &digest)
{
    QFile file(prerenderedPath(digest, QStringLiteral(".size")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> parts = file.readAll().simplified().split(' ');
    bool widthOk = false;
    bool heightOk = false;
    // A missing part reads as an empty array, which fails to convert, so a short or garbled file
    // counts as having no size.
    const QSizeF size(parts.value(0).toDouble(&widthOk), parts.value(1).toDouble(&heightOk));
    if (!widthOk || !heightOk || size.isEmpty())
        return std::nullopt;
    return size;
}

} // namespace

// Shared by all copies of a picture, so a size looked up through one copy is there for the others.
struct SvgPicture::Data
{
    QByteArray svg;
    QByteArray digest;                              // names the text in cache keys
    // The outer optional is empty until the lookup has run; an empty inner one records that it ran
    // and found no size, which saves repeating it.
    std::optional<std::optional<QSizeF>> intrinsic; // read on first need
};

SvgPicture::SvgPicture(QByteArray svg, std::optional<QSizeF> size)
    : m_data(std::make_shared<Data>()), m_size(size)
{
    // The digest has to be taken before the text is moved away on the next line.
    m_data->digest = QCryptographicHash::hash(svg, QCryptographicHash::Sha1).toHex();
    m_data->svg = std::move(svg);
}

// The copy keeps the size and shadow and shares the text; a null filter takes an existing one off.
SvgPicture SvgPicture::withFilter(std::shared_ptr<const SvgColorFilter> filter) const
{
    SvgPicture copy = *this;
    copy.m_filter = std::move(filter);
    return copy;
}

SvgPicture SvgPicture::withShadow(Shadow shadow) const
{
    SvgPicture copy = *this;
    copy.m_shadow = shadow;
    return copy;
}

QByteArray SvgPicture::svg() const
{
    return m_data ? m_data->svg : QByteArray();
}

QSizeF SvgPicture::intrinsicSize() const
{
    if (!m_data)
        return {};
    if (!m_data->intrinsic) {
        const auto prerendered = prerenderedSize(m_data->digest);
        // The prerendered size is tried first, so a picture that has one is not parsed just to be
        // measured.
        m_data->intrinsic = prerendered ? prerendered : SvgRenderer::intrinsicSize(m_data->svg);
    }
    return m_data->intrinsic->value_or(QSizeF());
}

QSizeF SvgPicture::sizeHint() const
{
    return m_size ? *m_size : intrinsicSize();
}

QMarginsF SvgPicture::overflow() const
{
    if (!m_shadow)
        return {};
    // Three sigmas per side: a sigma of 2 reaches 6 logical pixels.
    const double reach = 3.0 * m_shadow->sigma;
    return {reach, reach, reach, reach};
}

QImage SvgPicture::toImage(const QSizeF &logicalSize, double devicePixelRatio) const
{
    // Rounds up to whole device pixels: 25 logical pixels at a ratio of 1.5 are 37.5, so 38. The
    // same sum in pixmap() must stay in step, as its cache key names this size.
    const QSize pixels(static_cast<int>(std::ceil(logicalSize.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(logicalSize.height() * devicePixelRatio)));
    if (!m_data || pixels.isEmpty())
        return {};
    QImage image;
    if (!m_filter && !m_shadow) {
        const QString drawn = prerenderedPath(
            m_data->digest, QStringLiteral("-%1x%2.png").arg(pixels.width()).arg(pixels.height()));
        if (QFile::exists(drawn)) {
            // Named outright, the built-in PNG reader takes it: guessing the format would load
            // every image format plugin to ask it, on the first screen.
            QImageReader reader(drawn, "png");
            reader.setAutoDetectImageFormat(false);
            image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
    }
    // Also the fallback for a PNG that is missing, unreadable or of another size: a null image has
    // size 0 by 0, which never equals the non-empty size wanted.
    if (image.size() != pixels)
        image = SvgRenderer::render(m_data->svg, pixels);
    // The filter runs before the shadow is made, so it recolours the picture but leaves the
    // shadow's own colour alone.
    if (m_filter)
        m_filter->apply(image);
    if (m_shadow) {
        // Sigma is stated in logical pixels, but the blur works on device pixels: 2 at a ratio of
        // 1.5 becomes 3.
        const double sigma = m_shadow->sigma * devicePixelRatio;
        const int margin = ShadowBlur::reach(sigma);
        QImage out = ShadowBlur::shadowOf(image, sigma, margin, m_shadow->color, m_shadow->opacity);
        QPainter painter(&out);
        painter.drawImage(margin, margin, image);
        // Ended before the assignment, because QImage makes a deep copy of an image that is still
        // being painted on.
        painter.end();
        image = out;
    }
    // Set last: with the ratio already on it, the image would have been drawn scaled down into the
    // shadow above.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

// Needs a non-null picture, which pixmap() checks first. Anything that changes the pixels must go
// into the key, or one look would be served for another. The ratio counts too, since the pixmap
// carries it: 24 at ratio 2 and 48 at ratio 1 are both 48 pixels wide.
QString SvgPicture::cacheKey(QSize pixels, double devicePixelRatio) const
{
    QString key =
        QStringLiteral("svg:") + QString::fromLatin1(m_data->digest) +
        QStringLiteral(":%1x%2@%3").arg(pixels.width()).arg(pixels.height()).arg(devicePixelRatio);
    if (m_filter)
        key += QLatin1Char(':') + m_filter->id();
    if (m_shadow)
        key += QStringLiteral(":s%1,%2,%3")
                   .arg(m_shadow->sigma)
                   .arg(m_shadow->opacity)
                   .arg(m_shadow->color.name(QColor::HexArgb));
    return key;
}

QPixmap SvgPicture::pixmap(const QSizeF &logicalSize, double devicePixelRatio) const
{
    const QSize pixels(static_cast<int>(std::ceil(logicalSize.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(logicalSize.height() * devicePixelRatio)));
    if (!m_data || pixels.isEmpty())
        return {};
    const QString key = cacheKey(pixels, devicePixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QPixmap pixmap = QPixmap::fromImage(toImage(logicalSize, devicePixelRatio));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void SvgPicture::paint(QPainter &painter, const QRectF &box) const
{
    if (!m_data || box.isEmpty())
        return;
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = this->pixmap(box.size(), dpr);
    // The pixmap's margin is whole device pixels; place it by its actual logical size so that
    // the picture itself lands on `box`.
    const QSizeF drawn = QSizeF(pixmap.size()) / dpr;
    // Centring spreads the margin evenly. With a box 24 wide, ratio 2 and a margin of 12 device
    // pixels, the pixmap is 72 pixels or 36 logical, so it starts 6 left of the box.
    const QPointF origin = box.center() - QPointF(drawn.width() / 2, drawn.height() / 2);
    painter.drawPixmap(QRectF(origin, drawn), pixmap, QRectF(pixmap.rect()));
}
