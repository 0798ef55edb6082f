#pragma once

#include <QElapsedTimer>

#include <cstdlib>

// What the screen benchmarks read off the clock and the machine.

// Milliseconds since `clock` started.
inline double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// The machine's load average of the last minute (-1 when it cannot be read): runs are compared
// at the load they had.
inline double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}
