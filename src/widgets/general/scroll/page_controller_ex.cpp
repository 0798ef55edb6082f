/*
 * Chooses between an animation and a jump when a page view is sent to another page.
 */
#include "widgets/general/scroll/page_controller_ex.h"

#include "widgets/view/page_controller.h"

#include <cmath>
#include <cstdlib>

namespace PageControllerEx {

void setPage(PageController &controller, int page)
{
    const std::optional<double> position = controller.position();
    if (!position || *position == page)
        return;
    // At 2.9 this gives 2, so page 5 counts as 3 away and is jumped to.
    const int current = int(std::trunc(*position));
    if (std::abs(current - page) < animateWithin)
        controller.animateToPage(page, animationMs, QEasingCurve(QEasingCurve::InOutCubic));
    else
        controller.jumpToPage(page);
}

} // namespace PageControllerEx
