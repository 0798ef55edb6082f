#include "framework/heap.h"

#include <QThreadPool>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

QThreadPool &trimmer()
{
    static QThreadPool *pool = [] {
        // Never deleted: a trim may still run as the process ends. One thread: one trim at a
        // time is all there is to do.
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(1);
        return threads;
    }();
    return *pool;
}

// A trim is asked for and has not started yet: asking again adds nothing.
std::atomic<bool> trimWaiting{false};

} // namespace

void Heap::keepLargeBlocksMapped()
{
#if defined(__GLIBC__)
    // Setting it at all stops glibc from moving it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void Heap::returnFreePages()
{
#if defined(__GLIBC__)
    if (trimWaiting.exchange(true))
        return;
    trimmer().start([] {
        trimWaiting = false;
        malloc_trim(0);
    });
#endif
}
