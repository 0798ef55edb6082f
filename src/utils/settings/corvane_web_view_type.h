#pragma once

// How a service page that exists as a full web page and as a text-only page opens; stored by
// its index.
enum class CorvaneWebViewType { ask = 0, web = 1, mobile = 2 };
