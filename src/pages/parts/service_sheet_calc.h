#pragma once

#include <QSizeF>

#include <functional>

// The geometry of the grid of section icons for an available size and text scale: how many
// icons stand in a row (always odd, at least 5), how large a section's picture is, the size of
// the labels and of one cell. The labels must fit their cells: when the widest one does not,
// the label size shrinks point by point (never below one point) and a console note says so.
//
// Measuring the fourteen labels is the costly step, so every geometry is kept for the process,
// per width, height and text scale: the same size and scale answer the very same object.
struct ServiceSheetCalc
{
    static constexpr double minIconSize = 50;
    static constexpr double labelFontSize = 13.6;
    static constexpr int labelFontWeight = 800;
    // Room beside a picture in a row, and the least cell width under which the icon shrinks.
    static constexpr double iconGap = 12;
    static constexpr double smallCell = 62;
    static constexpr double minFontSize = 1;

    int columns = 5;
    double iconSize = 0;
    double fontSize = labelFontSize;
    // None in the empty geometry: an icon made before the grid has its room takes no room.
    QSizeF cellSize{0, 0};

    // The width and height of the widest and tallest section label at a font size (weight
    // `labelFontWeight`) and text scale.
    using Measure = std::function<QSizeF(double fontSize, double textScale)>;

    // The geometry for `size` at `textScale`, kept per width, height and scale. A width of 0 or
    // less gives the empty geometry (no cells), measured and kept nowhere.
    static const ServiceSheetCalc &safe(const QSizeF &size, double textScale);
    // The geometry worked out afresh with the labels measured by `measure` (no cache).
    static ServiceSheetCalc compute(const QSizeF &size, double textScale, const Measure &measure);
    // The empty geometry of a size without room.
    static const ServiceSheetCalc &empty();
    // The labels as the grid draws them.
    static QSizeF measureLabels(double fontSize, double textScale);
    // How many geometries are kept (tests).
    static qsizetype cacheSize();
};
