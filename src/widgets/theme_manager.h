#pragma once

#include "utils/platform/platform_brightness.h"
#include "utils/settings/settings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class ThemeData;

// Keeps the theme in force in step with the preferences: `Settings::themeMode` and, while the
// mode follows the system, the platform's brightness choose the light or the dark theme.
//
// When the choice changes, the calendar theme of the mode goes into its holder, the theme is
// provided at the root of the view tree (`CorvaneTheme::of`), every window it keeps gets the
// theme's palette, which sends a palette change to each widget below (views drop pictures
// drawn in the old theme and repaint; `ViewWatcher` refreshes its view), and `themeChanged`
// fires. Nothing restarts.
//
// The platform's own palette is left alone: it is how the platform says whether it is dark.
class ThemeManager : public QObject
{
    Q_OBJECT
public:
    static ThemeManager &instance();

    // The application's look for every window: the Fusion style with the theme's tooltip
    // delay, and the body font; pop-ups that Qt makes itself (the context menus of text fields
    // and rich text, tooltips, combo box lists) are shown in the theme of the view they belong
    // to, menus and tooltips also at its text scale. Call once, before the first window is
    // shown.
    void installApplicationLook();

    // Gives a pop-up or tooltip window the palette of the theme in force at its parent (the
    // theme of the mode when it has none), and a menu or tooltip the theme's body font at the
    // parent's text scale. Windows of other kinds are left alone.
    static void themePopup(QWidget *window);

    // Follows `settings` (its theme group, and the platform brightness it reads); null stops
    // following, which leaves the light theme in force. Applies the mode at once.
    void attach(Settings *settings);
    Settings *settings() const { return m_settings; }

    // Shows `window` (a top-level widget) in the theme in force from now on.
    void addWindow(QWidget *window);

    // `Settings::isDarkMode` of the followed preferences; false while none are followed.
    bool isDarkMode() const;
    // The theme of the current mode.
    const ThemeData &theme() const;

    // Reads the mode again and switches the theme when it changed.
    void apply();

Q_SIGNALS:
    // The theme in force changed.
    void themeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ThemeManager() = default;
    void showIn(QWidget *window, const ThemeData &theme) const;

    QPointer<Settings> m_settings;
    QPointer<PlatformBrightness> m_brightness;
    QList<QPointer<QWidget>> m_windows;
    const ThemeData *m_theme = nullptr;
};
