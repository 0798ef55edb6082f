#pragma once

class QAbstractScrollArea;

namespace ScrollControllerEx {

// Jumps (without animation) to the bottom of the scroll view, its largest vertical offset;
// nothing without a scroll view.
void scrollToBottom(QAbstractScrollArea *view);

} // namespace ScrollControllerEx
