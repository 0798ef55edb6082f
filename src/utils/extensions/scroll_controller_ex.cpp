/*
 * Scrolls a view by moving its vertical scroll bar straight to the maximum it has at the call.
 */
#include "utils/extensions/scroll_controller_ex.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace ScrollControllerEx {

void scrollToBottom(QAbstractScrollArea *view)
{
    if (!view)
        return;
    QScrollBar *bar = view->verticalScrollBar();
    bar->setValue(bar->maximum());
}

} // namespace ScrollControllerEx
