#pragma once

// The items wholly in view of a strip: from `first` up to `last` (excluded), `count` of them
// fitting its width.
struct ItemScrollView
{
    int first = 0;
    int last = 0;
    int count = 1;

    friend bool operator==(const ItemScrollView &, const ItemScrollView &) = default;
};
