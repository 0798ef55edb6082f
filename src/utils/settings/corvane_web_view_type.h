#pragma once

#include "framework/enum_table.h"

// How a service page that exists as a full web page and as a text-only page opens; stored by
// its index, and in the per-section choices by its letter.
enum class CorvaneWebViewType { ask = 0, web = 1, mobile = 2 };

struct CorvaneWebViewTypeInfo
{
    // The letter of a per-section choice; none for ask, which is never stored.
    const char *letter;
};

const EnumTable<CorvaneWebViewType, CorvaneWebViewTypeInfo> &enumTableOf(CorvaneWebViewType);
