#pragma once

#include <QList>

namespace toolbox::log {

// How the log table shares its width among its columns: a small column is half as wide as a
// medium one and a large one 1.2 times as wide; 12 between columns and 12 at either side. The
// table is at least `minWidth` wide at text scale 1, and wider by the scale at a larger one, so
// its columns hold as much of their larger texts as they do at 1 (a narrower view scrolls
// sideways).
namespace LogTableGeometry {

constexpr int minWidth = 620;
constexpr int columnSpacing = 12;
constexpr int sideMargin = 12;
constexpr int headerHeight = 56;
constexpr int rowHeight = 48;

// Each column's width in a view `viewWidth` wide at text scale `textScale` (at least
// `minWidth` times the scale), spacing and margins included (the first and last columns hold the
// side margins, every column half the spacing on either side). The time column is at least
// `timeContent` wide, so the time is never cut; the other columns then share what is left by
// their sizes.
QList<int> columnWidths(int viewWidth, int timeContent = 0, double textScale = 1);
// The room a cell keeps free left and right of its content.
int leadingPadding(int column);
int trailingPadding(int column);

} // namespace LogTableGeometry

} // namespace toolbox::log
