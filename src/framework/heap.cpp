#include "framework/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
    malloc_trim(0);
#endif
}
