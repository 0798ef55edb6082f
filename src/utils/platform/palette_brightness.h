#pragma once

#include "utils/platform/platform_brightness.h"

// The platform's brightness on the desktop. On Windows it is the user's choice for apps (the
// registry value "AppsUseLightTheme"); elsewhere the application palette as the platform set
// it (dark when the window colour is darker than the text colour). The application's themes
// paint with their own colours and never replace the application palette, so the palette
// keeps saying what the platform wants.
//
// Theme and palette change events of the application are watched, and `brightnessChanged`
// fires when the answer flips.
class PaletteBrightness : public PlatformBrightness
{
    Q_OBJECT
public:
    explicit PaletteBrightness(QObject *parent = nullptr);

    bool isDark() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool readDark();

    bool m_dark = false;
    bool m_recheckQueued = false;
};
