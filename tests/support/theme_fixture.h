#pragma once

#include "utils/platform/platform_brightness.h"

#include <QTemporaryDir>

#include <memory>

class Settings;

// A platform brightness that tests flip; a flip tells its listeners as the desktop one does.
class SwitchableBrightness : public PlatformBrightness
{
    Q_OBJECT
public:
    bool isDark() const override { return m_dark; }
    void setDark(bool dark);

private:
    bool m_dark = false;
};

// Preferences over a throw-away file and a switchable platform brightness, followed by the
// theme manager for the life of the fixture: setting the theme mode or flipping the brightness
// switches the theme in force as in the application.
//
//   ThemeFixture themes;
//   themes.brightness().setDark(true);          // the mode follows the system by default
//   QVERIFY(ThemeManager::instance().isDarkMode());
class ThemeFixture
{
public:
    ThemeFixture();
    ~ThemeFixture();
    ThemeFixture(const ThemeFixture &) = delete;
    ThemeFixture &operator=(const ThemeFixture &) = delete;

    Settings &settings() { return *m_settings; }
    SwitchableBrightness &brightness() { return m_brightness; }

    // Fixes the mode to light or dark (the preference "themeMode").
    void setDark(bool dark);

private:
    QTemporaryDir m_dir;
    SwitchableBrightness m_brightness;
    // Declared last: it goes before the file and the brightness it uses.
    std::unique_ptr<Settings> m_settings;
};
