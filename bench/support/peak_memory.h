#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <malloc.h>

// The process's peak resident memory as the kernel counts it, for the benchmarks that measure
// what a case costs in memory.

// The peak resident memory in MiB since the process started or since `resetPeakMemory`.
inline double peakResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// Starts the peak anew from what is resident now. With `trimHeap` the heap's free pages are
// given back first: what a case made and freed before its clock (a service's reply) is not
// there for the code measured to take again without the peak growing.
inline void resetPeakMemory(bool trimHeap = false)
{
    if (trimHeap)
        malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
