#pragma once

#include <QByteArray>
#include <QColor>

class SvgPictureView;

// The small line icons of the settings pages' bars and buttons (going back, the padlock, the
// steps of the display scale, the side-menu button, a picture that failed), drawn in one
// colour on a 24 x 24 grid.
enum class SettingsIcon {
    back,
    locked,
    unlocked,
    plusCircle,
    minusCircle,
    moreVertical,
    brokenPicture
};

namespace SettingsIcons {

// The icon as SVG text in `color`.
QByteArray svg(SettingsIcon icon, const QColor &color);

// A view of the icon, `side` pixels square.
SvgPictureView *view(SettingsIcon icon, const QColor &color, int side = 24);

// Redraws a view made by `view` in another colour or as another icon.
void recolor(SvgPictureView *view, SettingsIcon icon, const QColor &color);

} // namespace SettingsIcons
