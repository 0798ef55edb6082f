#pragma once

#include <QByteArray>
#include <QColor>

class SvgPictureView;

// The small line icons of the settings and toolbox pages' bars, buttons and tables (going back,
// the padlock, the steps of the display scale, the side-menu button, a picture that failed,
// reloading, the dark look as a crescent moon, and the log table's row sources: the application
// itself as a sun (also the light look), a background task as a chip, one that opened the
// database itself as a chip struck through), drawn in one colour on a 24 x 24 grid.
enum class SettingsIcon {
    back,
    locked,
    unlocked,
    plusCircle,
    minusCircle,
    moreVertical,
    brokenPicture,
    refresh,
    lightMode,
    darkMode,
    developerBoard,
    developerBoardOff,
    add,
    clear,
    cancel
};

namespace SettingsIcons {

// The icon as SVG text in `color`.
QByteArray svg(SettingsIcon icon, const QColor &color);

// A view of the icon, `side` pixels square.
SvgPictureView *view(SettingsIcon icon, const QColor &color, int side = 24);

// Redraws a view made by `view` in another colour or as another icon.
void recolor(SvgPictureView *view, SettingsIcon icon, const QColor &color);

} // namespace SettingsIcons
