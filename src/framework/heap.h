#pragma once

// The process heap (glibc's). Two things keep a long-running client's memory resident after a
// large read: glibc keeps the pages that freed blocks leave inside its arenas (a worker
// thread's arena included) for reuse, and once a large mapped block (a script or an answer of
// megabytes) is freed it raises its threshold for mapping blocks on their own to that size, so
// every later large block is carved from the heap and its pages stay when it is freed.
class Heap
{
public:
    // Keeps the threshold at its first value (128 KiB): each large block is mapped on its own
    // and goes back to the system when freed. Called once at start, before other threads run.
    static void keepLargeBlocksMapped();
    // Hands every whole free page of every arena back to the system. Called when a large read
    // has ended and the heap is as small as it will be for a while. The walk of the arenas and
    // the system's work for each page take tens of milliseconds after such a read: it runs on
    // a thread of its own, and the caller goes on at once (an allocation waits only while the
    // walk holds its arena). Asked again before it started, it runs once.
    static void returnFreePages();
};
