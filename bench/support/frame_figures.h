#pragma once

#include <algorithm>
#include <vector>

// The slowest and the median of a run of frame (or step) times, in milliseconds: what the
// interaction benchmarks report against the 16.7 ms of a frame.
struct FrameFigures
{
    int count = 0;
    double slowest = 0;
    double median = 0;
};

inline FrameFigures frameFiguresOf(std::vector<double> times)
{
    FrameFigures figures;
    figures.count = int(times.size());
    if (times.empty())
        return figures;
    std::sort(times.begin(), times.end());
    figures.slowest = times.back();
    figures.median = times[times.size() / 2];
    return figures;
}
