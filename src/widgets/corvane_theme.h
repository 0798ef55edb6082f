#pragma once

#include "framework/theme_data.h"
#include "framework/value_notifier.h"
#include "widgets/color_role.h"

#include <QString>

#include <optional>

class CalendarTheme;
class QWidget;

// The application's two themes and the holder of the calendar theme of the current mode.
// Each theme is built on its first read and kept; switching the mode swaps which one is in
// force (`ThemeManager`), it never changes a theme.
//
// Both are built by one function from the tables: the colours (`CorvaneColors::table`, one
// column per brightness) and the text styles (`CorvaneTextStyles::table`).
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

    // `base` with `role` in `color`; the palette of Qt's widgets follows.
    static ThemeData withColor(ThemeData base, ColorRole role, const QColor &color);

    // The calendar theme of the current mode, held in a value that notifies its listeners
    // when it is replaced. Made on its first read with `getCalendarTheme()`.
    using CalendarThemeNotifier = ValueNotifier<const CalendarTheme *>;
    static CalendarThemeNotifier &calendarTheme();

    // The calendar theme of the current mode (`Settings::isDarkMode`).
    static const CalendarTheme &getCalendarTheme();
    // The calendar theme in the colours of `theme`'s brightness; one for each brightness, made
    // on first use and kept.
    static const CalendarTheme &calendarThemeOf(const ThemeData &theme);

    // Makes `calendarTheme()` hold the theme of the current mode (its listeners are notified
    // only when that is another theme than the one it held) and answers it.
    static const CalendarTheme &setCalendarTheme();

private:
    // The theme of `brightness`: its column of every colour, the text styles on its ground (and
    // on the primary colour, which is white in both), all in Noto Sans; records the family.
    static ThemeData build(Brightness brightness);
    // The palette that Qt's stock widgets (line edits, scroll bars, tooltips) draw with: window
    // and base in the canvas colour, text in the body text colour, selection, links, tooltips
    // and disabled text from their roles.
    static QPalette paletteOf(const ThemeData &theme);
};
