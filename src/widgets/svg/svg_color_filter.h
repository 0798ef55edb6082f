#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <array>

// A colour filter laid over a drawn picture: either a tint that paints every drawn pixel in one
// colour and keeps its coverage (source-in), or a 4 x 5 colour matrix.
//
// The matrix has the rows red, green, blue and alpha out and the columns red, green, blue and
// alpha in and an offset; it works on straight (not premultiplied) colour values in 0..1, and
// its offsets are given in 0..255 like the colour values of a 32-bit pixel.
class SvgColorFilter
{
public:
    using Matrix = std::array<double, 20>;

    static SvgColorFilter sourceIn(const QColor &color);
    static SvgColorFilter matrix(const Matrix &matrix);

    // Applies the filter to a premultiplied ARGB image in place.
    void apply(QImage &image) const;

    // Tells filters apart in the picture cache: equal filters give equal ids.
    const QString &id() const { return m_id; }

    bool isTint() const { return m_tint; }
    const QColor &color() const { return m_color; }
    const Matrix &coefficients() const { return m_matrix; }

private:
    SvgColorFilter() = default;

    bool m_tint = false;
    QColor m_color;
    Matrix m_matrix{};
    QString m_id;
};
