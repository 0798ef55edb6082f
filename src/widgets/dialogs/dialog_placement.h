#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// How a dialog stands in the window that shows it. A dialog widget that implements this
// places itself; any other is placed by `placeDialog` with the defaults.
class DialogPlacement
{
public:
    virtual ~DialogPlacement() = default;

    // The dialog's geometry inside `area` (the whole window).
    virtual QRect placeIn(const QRect &area) const = 0;
};

// The usual placement: inside `area` less `inset`, as wide as the dialog likes but at least
// `minWidth` (both within the room there is), as high as it needs at that width (within the
// room), aligned by `alignment`. With `fillWidth` it takes the whole width of the room.
QRect placeDialog(const QWidget *dialog, const QRect &area,
                  QMargins inset = QMargins(40, 24, 40, 24),
                  Qt::Alignment alignment = Qt::AlignCenter, bool fillWidth = false,
                  int minWidth = 280);
