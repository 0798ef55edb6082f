/*
 * Scans the image row by row and keeps the first and last row with a pixel far enough from the
 * ground colour.
 */
#include "support/ink_rows.h"

#include <QColor>

#include <cstdlib>

std::pair<int, int> inkRows(const QImage &image, int border)
{
    const QColor ground = image.pixelColor(border, border);
    int top = -1;
    int bottom = -1;
    for (int y = border; y < image.height() - border; ++y) {
        for (int x = border; x < image.width() - border; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The three channel differences are summed: 20 in each makes 60 and is still ground,
            // 21 in each makes 63 and is ink.
            if (std::abs(pixel.red() - ground.red()) + std::abs(pixel.green() - ground.green()) +
                    std::abs(pixel.blue() - ground.blue()) >
                60) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}
