#pragma once

#include "framework/theme_data.h"
#include "framework/value_notifier.h"

#include <QString>

#include <optional>

class CalendarTheme;
class QWidget;

// The application's two themes and the holder of the calendar theme of the current mode.
// Each theme is built on its first read and kept; switching the mode swaps which one is in
// force (`ThemeManager`), it never changes a theme.
class CorvaneTheme
{
public:
    CorvaneTheme() = delete;

    static const ThemeData &light();
    static const ThemeData &dark();
    static const ThemeData &forMode(bool dark) { return dark ? CorvaneTheme::dark() : light(); }

    // The family of the body text of the theme built last ("Noto Sans" in both); no value
    // before a theme is built.
    static std::optional<QString> fontFamily();

    // The theme in force at `view`: the one a page above it shows itself in, else the one of
    // the current mode.
    static const ThemeData &of(const QWidget *view);
    // Shows `view` and everything below it in `theme` whatever the mode (a page that is always
    // light, say); null lets it follow the mode again.
    static void showIn(QWidget *view, const ThemeData *theme);

    // The calendar theme of the current mode, held in a value that notifies its listeners
    // when it is replaced. Made on its first read with `getCalendarTheme()`.
    using CalendarThemeNotifier = ValueNotifier<const CalendarTheme *>;
    static CalendarThemeNotifier &calendarTheme();

    // The light or the dark calendar theme by the current mode (`Settings::isDarkMode`), each
    // made on first use and kept.
    static const CalendarTheme &getCalendarTheme();
    // Makes `calendarTheme()` hold the theme of the current mode (its listeners are notified
    // only when that is another theme than the one it held) and answers it.
    static const CalendarTheme &setCalendarTheme();

private:
    static ThemeData _initLight();
    static ThemeData _initDark();
    // The base theme with every text style in Noto Sans; records the family.
    static ThemeData withFontFamily(ThemeData base);
};
