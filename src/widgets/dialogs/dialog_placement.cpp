/*
 * Works out a dialog's rectangle from its size hints, its own maximum size and the room left
 * inside the inset.
 */
#include "widgets/dialogs/dialog_placement.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

QRect placeDialog(const QWidget *dialog, const QRect &area, QMargins inset, Qt::Alignment alignment,
                  bool fillWidth, int minWidth)
{
    const QRect room = area.marginsRemoved(inset);
    if (room.width() <= 0 || room.height() <= 0)
        return QRect(room.topLeft(), QSize(std::max(0, room.width()), std::max(0, room.height())));
    const QSize hint = dialog->sizeHint().expandedTo(dialog->minimumSizeHint());
    // In a window 1000 wide the default inset leaves 920: a hint of 200 becomes 280, one of 1200
    // becomes 920. The inner `std::min` keeps the bounds in order, as `std::clamp` requires: a
    // window 300 wide leaves 220, which is then the least width too.
    int width = fillWidth
                    ? room.width()
                    : std::clamp(hint.width(), std::min(minWidth, room.width()), room.width());
    width = std::min(width, dialog->maximumWidth());
    // Asked only after the width is final, since wrapped text needs more height when narrower; a
    // negative result means the dialog has no such height, and the hint is used.
    int height = dialog->hasHeightForWidth() ? dialog->heightForWidth(width) : hint.height();
    if (height < 0)
        height = hint.height();
    height = std::min({height, room.height(), dialog->maximumHeight()});
    return QStyle::alignedRect(Qt::LeftToRight, alignment, QSize(width, height), room);
}
