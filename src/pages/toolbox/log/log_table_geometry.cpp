#include "pages/toolbox/log/log_table_geometry.h"

#include "pages/toolbox/log/log_table_model.h"

#include <algorithm>
#include <cmath>

namespace toolbox::log::LogTableGeometry {

namespace {

// Source, id, type, time, val, Notes: small, small, medium, small, small, large.
constexpr double columnShares[LogTableModel::columnTotal] = {0.5, 0.5, 1, 0.5, 0.5, 1.2};

} // namespace

int leadingPadding(int column)
{
    return column == 0 ? sideMargin : columnSpacing / 2;
}

int trailingPadding(int column)
{
    return column == LogTableModel::columnTotal - 1 ? sideMargin : columnSpacing / 2;
}

QList<int> columnWidths(int viewWidth, int timeContent, double textScale)
{
    constexpr int columns = LogTableModel::columnTotal;
    const int fixed = 2 * sideMargin + (columns - 1) * columnSpacing;
    const int width = std::max(viewWidth, int(std::lround(minWidth * std::max(1.0, textScale))));
    double shares = 0;
    for (double share : columnShares)
        shares += share;
    double unit = double(width - fixed) / shares;
    // The time is written whole, never cut: where its share is too narrow for it, the time
    // column takes what it needs and the others share the rest. The table grows past the view
    // only when even that leaves them nothing.
    const bool timeFixed = unit * columnShares[LogTableModel::timeColumn] < timeContent;
    if (timeFixed)
        unit = std::max(0.0, double(width - fixed - timeContent) /
                                 (shares - columnShares[LogTableModel::timeColumn]));
    QList<int> widths;
    double edge = 0;
    int done = 0;
    for (int column = 0; column < columns; ++column) {
        // Rounded at the running edge, so the columns fill the width exactly.
        edge += timeFixed && column == LogTableModel::timeColumn ? double(timeContent)
                                                                 : unit * columnShares[column];
        const int end = int(std::lround(edge));
        widths.append(end - done + leadingPadding(column) + trailingPadding(column));
        done = end;
    }
    return widths;
}

} // namespace toolbox::log::LogTableGeometry
