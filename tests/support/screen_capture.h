#pragma once

#include <QByteArray>
#include <QChar>
#include <QColor>
#include <QString>

class QWidget;

// Pictures of screens for a person to look at: each screen is drawn offscreen and saved as
// "<screen>_<light|dark>.png" in the folder "screens" next to the test programs.
namespace ScreenCapture {

QString folder();

// Installs the application's widget style and font if no one has: the pictures show what a
// person sees, also in test programs that never started the application. Call it before
// measuring what a picture will hold, since the font decides heights.
void useApplicationLook();

// Lays `widget` out at its preferred size (or as it is sized when it has been resized),
// settles pending refreshes, grabs it and saves it; answers the file's path, empty when it
// could not be written.
QString save(QWidget &widget, const QString &screen, bool dark);

// A face for pretend people in the pictures: an 80-pixel PNG of a coloured ground with a white
// initial, as the service double hands out for a person's picture.
QByteArray facePicture(QColor ground, QChar initial);

} // namespace ScreenCapture
