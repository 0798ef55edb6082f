/*
 * Recolours an image in place, by a flat tint or by a colour matrix. The two factories fix the
 * kind and build the id along with it, so that caches can tell filters apart; apply then takes the
 * tint path or the per-pixel matrix path.
 */
#include "widgets/svg/svg_color_filter.h"

#include <QPainter>

#include <algorithm>

SvgColorFilter SvgColorFilter::sourceIn(const QColor &color)
{
    SvgColorFilter filter;
    filter.m_tint = true;
    filter.m_color = color;
    // The prefix keeps tint ids apart from matrix ids, and HexArgb makes the tint's alpha part of
    // the id.
    filter.m_id = QStringLiteral("in:") + color.name(QColor::HexArgb);
    return filter;
}

SvgColorFilter SvgColorFilter::matrix(const Matrix &matrix)
{
    SvgColorFilter filter;
    filter.m_matrix = matrix;
    QStringList parts;
    for (double value : matrix)
        parts << QString::number(value, 'g', 8);
    filter.m_id = QStringLiteral("m:") + parts.join(QLatin1Char(','));
    return filter;
}

void SvgColorFilter::apply(QImage &image) const
{
    if (image.isNull())
        return;
    if (m_tint) {
        QPainter painter(&image);
        // Source-in multiplies the tint by the alpha already there: a half-opaque tint on a
        // half-covered pixel leaves a quarter.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), m_color);
        return;
    }

    // The matrix needs straight colour values; convert, transform, convert back.
    QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    const Matrix &m = m_matrix;
    auto channel = [](double value) {
        // Clamping keeps results within a byte, and adding 0.5 rounds to nearest: 0.5 gives 128.
        return static_cast<int>(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5);
    };
    for (int y = 0; y < straight.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(straight.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb pixel = line[x];
            const double in[4] = {qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0,
                                  qAlpha(pixel) / 255.0};
            double out[4];
            for (int row = 0; row < 4; ++row) {
                const double *r = &m[static_cast<size_t>(row) * 5];
                // Only the offset is divided by 255, because the inputs already run from 0 to 1;
                // an offset of 51 adds 0.2.
                out[row] = r[0] * in[0] + r[1] * in[1] + r[2] * in[2] + r[3] * in[3] + r[4] / 255.0;
            }
            line[x] = qRgba(channel(out[0]), channel(out[1]), channel(out[2]), channel(out[3]));
        }
    }
    image = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
