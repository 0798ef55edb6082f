/*
 * Blurs pictures on the CPU with a Gaussian held as a row of weights. Pixels are unpacked into
 * float planes, each plane goes through a horizontal and then a vertical pass by way of a scratch
 * plane, and the result is rounded back to premultiplied ARGB. A shadow needs the alpha plane
 * alone, while a full blur runs all four channels.
 */
#include "widgets/painting/shadow_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ShadowBlur {

namespace {

// The Gaussian's weights from -radius to radius, with the centre at index radius. Sigma must be
// above 0, since the exponent divides by its square; both callers check that first. Sigma 1 gives
// 7 weights.
std::vector<float> kernel(double sigma)
{
    const int radius = reach(sigma);
    std::vector<float> weights(static_cast<size_t>(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double w = std::exp(-(i * i) / (2.0 * sigma * sigma));
        weights[static_cast<size_t>(i + radius)] = static_cast<float>(w);
        sum += w;
    }
    // Scaled to a sum of 1, so an even area keeps its value despite the cut-off tails.
    for (float &w : weights)
        w = static_cast<float>(w / sum);
    return weights;
}

// One pass of the blur along rows (step 1) or columns (step = width) of a w x h plane.
void pass(const std::vector<float> &in, std::vector<float> &out, int w, int h, bool horizontal,
          const std::vector<float> &weights)
{
    // The count is odd, so the halving drops the centre: 7 weights give radius 3. The input and
    // output planes must differ, because each sum reads neighbours that an in-place write would
    // already have changed.
    const int radius = static_cast<int>(weights.size() / 2);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int sx = horizontal ? x + k : x;
                const int sy = horizontal ? y : y + k;
                // Samples outside the plane count as 0 and the remaining weights are not scaled
                // up, so an even area fades to a little over half at a straight edge.
                if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                    continue;
                sum +=
                    in[static_cast<size_t>(sy) * w + sx] * weights[static_cast<size_t>(k + radius)];
            }
            out[static_cast<size_t>(y) * w + x] = sum;
        }
    }
}

} // namespace

// The kernel takes its radius from here too, so a margin of this size holds the whole blur. Sigma
// 2.1 gives 7.
int reach(double sigma)
{
    return sigma > 0 ? static_cast<int>(std::ceil(3.0 * sigma)) : 0;
}

QImage shadowOf(const QImage &source, double sigma, int margin, const QColor &color, double opacity)
{
    if (source.isNull())
        return {};
    // The loops read each scan line as 32-bit QRgb values, so the format has to be fixed first.
    const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = src.width() + 2 * margin;
    const int h = src.height() + 2 * margin;
    // Starts at zero, which leaves the margin around the copied coverage empty for the blur to
    // spread into.
    std::vector<float> alpha(static_cast<size_t>(w) * h, 0.0f);
    for (int y = 0; y < src.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            alpha[static_cast<size_t>(y + margin) * w + x + margin] = qAlpha(line[x]) / 255.0f;
    }
    if (sigma > 0) {
        const std::vector<float> weights = kernel(sigma);
        std::vector<float> tmp(alpha.size());
        pass(alpha, tmp, w, h, true, weights);
        // The second pass writes back into the coverage plane, so the code below reads the same
        // plane whether or not a blur ran.
        pass(tmp, alpha, w, h, false, weights);
    }

    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    const double base = color.alphaF() * opacity;
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Rounding errors in the float sums could push the value slightly out of range, hence
            // the clamp.
            const double a = std::clamp(alpha[static_cast<size_t>(y) * w + x] * base, 0.0, 1.0);
            // The colour is multiplied by the coverage, as the premultiplied format demands: red
            // 200 at 0.5 is stored as 100 with alpha 128. Adding 0.5 rounds to the nearest whole
            // number.
            line[x] = qRgba(
                static_cast<int>(color.red() * a + 0.5), static_cast<int>(color.green() * a + 0.5),
                static_cast<int>(color.blue() * a + 0.5), static_cast<int>(a * 255 + 0.5));
        }
    }
    return shadow;
}

QImage blurred(const QImage &source, double sigma)
{
    if (source.isNull())
        return {};
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Must come before the kernel is built, which cannot take a sigma of 0.
    if (sigma <= 0)
        return image;
    const int w = image.width();
    const int h = image.height();
    const std::vector<float> weights = kernel(sigma);
    // Premultiplied channels blur independently: a transparent pixel adds no colour.
    std::vector<float> planes[4];
    // All four channels are copied out before any pixel is written, so the same image can take the
    // result.
    for (std::vector<float> &plane : planes)
        plane.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y) * w + x;
            planes[0][at] = float(qRed(line[x]));
            planes[1][at] = float(qGreen(line[x]));
            planes[2][at] = float(qBlue(line[x]));
            planes[3][at] = float(qAlpha(line[x]));
        }
    }
    std::vector<float> tmp(static_cast<size_t>(w) * h);
    for (std::vector<float> &plane : planes) {
        pass(plane, tmp, w, h, true, weights);
        pass(tmp, plane, w, h, false, weights);
    }
    // Rounds to the nearest whole number and keeps it within a byte.
    const auto channel = [](float value) { return std::clamp(int(value + 0.5f), 0, 255); };
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y) * w + x;
            const int a = channel(planes[3][at]);
            // Rounding may lift a colour channel above its alpha; premultiplied keeps it below.
            line[x] =
                qRgba(std::min(channel(planes[0][at]), a), std::min(channel(planes[1][at]), a),
                      std::min(channel(planes[2][at]), a), a);
        }
    }
    return image;
}

} // namespace ShadowBlur
