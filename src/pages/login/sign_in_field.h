#pragma once

class QColor;
class QIcon;

// The eye at the end of a password field: open while the password shows, crossed out while it
// is hidden, in the colour of the field's text.
QIcon signInEyeIcon(bool crossed, const QColor &color, double devicePixelRatio);
