#pragma once

class PageController;

namespace PageControllerEx {

// Moves the page view of `controller` to `page`: nothing when it is there already; an animation
// of 300 ms, easing in and out, when the page it is on (the position cut toward zero) is fewer
// than 3 pages away; a jump otherwise. Nothing without a page view.
void setPage(PageController &controller, int page);

constexpr int animateWithin = 3;
constexpr int animationMs = 300;

} // namespace PageControllerEx
