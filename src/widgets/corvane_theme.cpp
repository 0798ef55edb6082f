#include "widgets/corvane_theme.h"

#include "widgets/calendar/calendar_theme.h"
#include "widgets/corvane_text_styles.h"
#include "widgets/theme_manager.h"
#include "widgets/view/provider.h"

#include <QWidget>

namespace {

const QString notoSans = QStringLiteral("Noto Sans");

QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

} // namespace

const ThemeData &CorvaneTheme::light()
{
    static const ThemeData theme = _initLight();
    return theme;
}

const ThemeData &CorvaneTheme::dark()
{
    static const ThemeData theme = _initDark();
    return theme;
}

std::optional<QString> CorvaneTheme::fontFamily()
{
    return TextStyle::defaultFamily();
}

const ThemeData &CorvaneTheme::of(const QWidget *view)
{
    if (const ThemeData *theme = Provider::find<const ThemeData>(view))
        return *theme;
    return forMode(ThemeManager::instance().isDarkMode());
}

void CorvaneTheme::showIn(QWidget *view, const ThemeData *theme)
{
    Provider::provide<const ThemeData>(view, theme);
    // Without a palette of its own the view takes its parent's again, which follows the mode.
    view->setPalette(theme ? theme->palette() : QPalette());
}

CorvaneTheme::CalendarThemeNotifier &CorvaneTheme::calendarTheme()
{
    static CalendarThemeNotifier *holder = new CalendarThemeNotifier(&getCalendarTheme());
    return *holder;
}

const CalendarTheme &CorvaneTheme::getCalendarTheme()
{
    if (ThemeManager::instance().isDarkMode()) {
        static const CalendarTheme darkTheme = CalendarTheme::create(true);
        return darkTheme;
    }
    static const CalendarTheme lightTheme = CalendarTheme::create(false);
    return lightTheme;
}

const CalendarTheme &CorvaneTheme::setCalendarTheme()
{
    const CalendarTheme &theme = getCalendarTheme();
    calendarTheme().setValue(&theme);
    return theme;
}

ThemeData CorvaneTheme::_initLight()
{
    ThemeData base;
    base.brightness = Brightness::light;
    base.primaryColor = argb(0xFFFFFFFF);
    base.canvasColor = argb(0xFFFFFFFF);
    base.appBarBackground = argb(0xFFFFFFFF);
    base.appBarForeground = argb(0xFF000000);
    base.dividerColor = argb(0xFF9E9E9E);
    base.disabledColor = argb(0x61000000);
    base.tooltipWaitMs = 2000;
    base.tooltipBackground = argb(0xE6616161);
    base.tooltipForeground = argb(0xFFFFFFFF);
    base.buttonColor = argb(0xFF2196F3);
    base.raisedButtonBackground = argb(0xFF2196F3);
    base.textButtonForeground = argb(0xFF2196F3);
    base.hoverColor = argb(0x0A000000);
    base.highlightColor = argb(0x66BCBCBC);
    base.splashColor = argb(0x66C8C8C8);
    base.focusColor = argb(0x1F000000);
    base.dialogBackgroundColor = argb(0xFFFFFFFF);
    base.inputHintFontSize = 17;
    base.cursorColor = argb(0xFF000000);
    base.selectionColor = argb(0x8003A9F4);
    base.selectionHandleColor = argb(0xBF2196F3);
    base.colorScheme = ColorScheme{Brightness::light, argb(0xFF2196F3), argb(0xFFFFFFFF),
                                   argb(0xFF2196F3),  argb(0xFFFFFFFF), argb(0xFFFFFFFF),
                                   argb(0xFF000000),  argb(0xFFD32F2F), argb(0xFFFFFFFF)};
    base.textTheme = CorvaneTextStyles::textTheme(Brightness::light);
    // Text on the primary colour, which is white.
    base.primaryTextTheme = CorvaneTextStyles::textTheme(Brightness::light);
    return withFontFamily(base);
}

ThemeData CorvaneTheme::_initDark()
{
    ThemeData base;
    base.brightness = Brightness::dark;
    base.primaryColor = argb(0xFFFFFFFF);
    base.canvasColor = argb(0xFF222222);
    base.appBarBackground = argb(0xFF444444);
    base.appBarForeground = argb(0xFFFFFFFF);
    base.dividerColor = argb(0xFF616161);
    base.disabledColor = argb(0xFF616161);
    base.tooltipWaitMs = 2000;
    base.tooltipBackground = argb(0xE6FFFFFF);
    base.tooltipForeground = argb(0xFF000000);
    base.buttonColor = argb(0xFF2196F3);
    // Raised buttons keep the toolkit's own look: the colour scheme's primary colour.
    base.raisedButtonBackground = std::nullopt;
    base.textButtonForeground = argb(0xFF2196F3);
    base.hoverColor = argb(0x0AFFFFFF);
    base.highlightColor = argb(0x40CCCCCC);
    base.splashColor = argb(0x40CCCCCC);
    base.focusColor = argb(0x1FFFFFFF);
    base.dialogBackgroundColor = argb(0xFF424242);
    base.inputHintFontSize = 17;
    base.cursorColor = argb(0xFFFFFFFF);
    base.selectionColor = argb(0xFF03A9F4);
    base.selectionHandleColor = argb(0xFF2196F3);
    base.colorScheme = ColorScheme{Brightness::dark, argb(0xFF2196F3), argb(0xFFFFFFFF),
                                   argb(0xFF64FFDA), argb(0xFF000000), argb(0xFF424242),
                                   argb(0xFFFFFFFF), argb(0xFFD32F2F), argb(0xFFFFFFFF)};
    base.textTheme = CorvaneTextStyles::textTheme(Brightness::dark);
    // Text on the primary colour, which is white in this theme too.
    base.primaryTextTheme = CorvaneTextStyles::textTheme(Brightness::light);
    return withFontFamily(base);
}

ThemeData CorvaneTheme::withFontFamily(ThemeData base)
{
    ThemeData theme = std::move(base);
    theme.textTheme = theme.textTheme.withFamily(notoSans);
    theme.primaryTextTheme = theme.primaryTextTheme.withFamily(notoSans);
    TextStyle::setDefaultFamily(*theme.textTheme.bodyMedium().fontFamily);
    return theme;
}
