#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

#include <time.h>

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

// The processor time of this thread, in milliseconds: a frame's own work, without the time the
// machine gave to other processes.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Frames timed by the clock and by the user-interface thread's processor time: a frame slow by
// the clock but not by its processor time waited for the machine, not for the client.
struct FrameTimes
{
    std::vector<double> wall;
    std::vector<double> cpu;
    // When each frame ended, in seconds of the monotonic clock (to find a frame in a profile).
    std::vector<double> ends;

    // Times `work` as one more frame.
    template <typename Work> void time(Work work)
    {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        work();
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        ends.push_back(double(now.tv_sec) + double(now.tv_nsec) / 1e9);
    }
};

// How many of `times` pass a frame's 16 ms.
inline int framesOver16(const std::vector<double> &times)
{
    return int(std::count_if(times.begin(), times.end(), [](double t) { return t > 16; }));
}
