#pragma once

// The time the user-interface thread gives sliced work in one turn of its event loop.
//
// Work that must run on that thread over tens of thousands of records (the client database's
// people, the projects file's lines) runs in slices with a pause between them
// (`ownedSleep(this, 0ms)`), so the window paints and takes input. Two such pieces of work
// running at once resume in the same turn (their pauses end together): each keeping its own
// slice would hold the window for both. They ask this budget instead, which counts from the
// first ask of the turn:
//
//     for (const Record &record : records) {
//         take(record);
//         if (TurnBudget::spent(slice)) {
//             co_await ownedSleep(this, 0ms);
//             if (!alive) ...
//         }
//     }
//
// A turn ends when the loop next runs its timers: the first ask after that starts a new count.
// Use on the user-interface thread only.

#include <chrono>

class TurnBudget
{
public:
    // The share of a turn sliced work takes at most: well inside a frame, so the window paints
    // and takes input between the slices.
    static constexpr std::chrono::milliseconds slice{8};

    // Whether the sliced work of this turn has used `slice` or more.
    static bool spent(std::chrono::milliseconds slice);
    // The time sliced work has used in this turn so far (none before the first ask).
    static std::chrono::nanoseconds used();
};
