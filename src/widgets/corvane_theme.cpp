/*
 * Builds a light and a dark theme from the colour and text tables, each once on first use, and
 * finds the one for a widget: a theme provided for it, else the one for the current mode. Each
 * theme carries a palette derived from its colours and text styles, so a change of colour has to
 * derive it again. The calendar themes are made from the same two themes, and `setCalendarTheme`
 * passes the one for the current mode to a shared notifier.
 */
#include "widgets/corvane_theme.h"

#include "widgets/calendar_theme.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_text_styles.h"
#include "widgets/theme_manager.h"
#include "widgets/view/provider.h"

#include <QWidget>

namespace {

const QString notoSans = QStringLiteral("Noto Sans");

} // namespace

const ThemeData &CorvaneTheme::light()
{
    static const ThemeData theme = build(Brightness::light);
    return theme;
}

const ThemeData &CorvaneTheme::dark()
{
    static const ThemeData theme = build(Brightness::dark);
    return theme;
}

std::optional<QString> CorvaneTheme::fontFamily()
{
    // Set as a side effect of `build`, so it depends on a theme having been built first.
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
    // Provided before the palette is set, because `setPalette` sends a change event at once and
    // its handlers may ask for the theme.
    Provider::provide<const ThemeData>(view, theme);
    // Without a palette of its own the view takes its parent's again, which follows the mode.
    view->setPalette(theme ? theme->palette() : QPalette());
}

ThemeData CorvaneTheme::withColor(ThemeData base, ColorRole role, const QColor &color)
{
    ThemeData theme = std::move(base);
    QList<QColor> colors = theme.colors();
    // Indexed by the role's number, so the colours must stand in the order of `ColorRole`. Text
    // styles keep the colours they were built with.
    colors[qsizetype(role)] = color;
    theme.setColors(std::move(colors));
    theme.setPalette(paletteOf(theme));
    return theme;
}

CorvaneTheme::CalendarThemeNotifier &CorvaneTheme::calendarTheme()
{
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static CalendarThemeNotifier *holder = new CalendarThemeNotifier(&getCalendarTheme());
    return *holder;
}

const CalendarTheme &CorvaneTheme::getCalendarTheme()
{
    return calendarThemeOf(forMode(ThemeManager::instance().isDarkMode()));
}

const CalendarTheme &CorvaneTheme::calendarThemeOf(const ThemeData &theme)
{
    // Both are made on the first call and live until exit, so the notifier can hold their
    // addresses. Only the brightness chooses: a theme altered by `withColor` gets the same
    // calendar theme as its base.
    static const CalendarTheme lightTheme = CalendarTheme::create(light());
    static const CalendarTheme darkTheme = CalendarTheme::create(dark());
    return theme.brightness == Brightness::dark ? darkTheme : lightTheme;
}

const CalendarTheme &CorvaneTheme::setCalendarTheme()
{
    const CalendarTheme &theme = getCalendarTheme();
    calendarTheme().setValue(&theme);
    return theme;
}

ThemeData CorvaneTheme::build(Brightness brightness)
{
    ThemeData theme;
    theme.brightness = brightness;
    theme.tooltipWaitMs = 2000;
    theme.inputHintFontSize = 17;
    theme.checkMarkSize = 14;
    QList<QColor> colors;
    colors.reserve(qsizetype(colorRoleCount));
    for (const CorvaneColors::Row &row : CorvaneColors::table)
        colors.append(QColor::fromRgba(CorvaneColors::column(row.member, brightness)));
    theme.setColors(std::move(colors));
    theme.textTheme = CorvaneTextStyles::textTheme(brightness).withFamily(notoSans);
    // The primary colour is white in both themes: text on it is the light theme's.
    theme.primaryTextTheme = CorvaneTextStyles::textTheme(Brightness::light).withFamily(notoSans);
    // Comes after the colours and text theme, since `paletteOf` reads both.
    theme.setPalette(paletteOf(theme));
    TextStyle::setDefaultFamily(*theme.textTheme.bodyMedium().fontFamily);
    return theme;
}

QPalette CorvaneTheme::paletteOf(const ThemeData &theme)
{
    const QColor canvas = theme.color(ColorRole::canvas);
    const QColor text = theme.textTheme.bodyMedium().colorOr(theme.color(ColorRole::textFull));
    // Plain controls (combo boxes, scroll bar handles, headers) and entry fields sit a step off
    // the canvas: lighter on a dark one, darker on a light one.
    const bool dark = theme.brightness == Brightness::dark;
    // `lighter` multiplies the HSV value and `darker` divides it: a dark canvas of value 40 gives
    // 64 here, 48 for the base and 56 for alternate rows. A value of 0 would stay 0.
    const QColor control = dark ? canvas.lighter(160) : canvas.darker(107);
    const QColor base = dark ? canvas.lighter(120) : canvas;
    const QColor alternateBase = dark ? canvas.lighter(140) : canvas.darker(104);

    // Light, midlight, dark, mid and shadow are worked out from the control colour.
    QPalette palette(control, canvas);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, alternateBase);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, canvas);
    palette.setColor(QPalette::Highlight, theme.color(ColorRole::selection));
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, theme.color(ColorRole::textButton));
    palette.setColor(QPalette::LinkVisited, theme.color(ColorRole::textButton));
    palette.setColor(QPalette::ToolTipBase, theme.color(ColorRole::tooltip));
    palette.setColor(QPalette::ToolTipText, theme.color(ColorRole::tooltipText));
    QColor placeholder = text;
    placeholder.setAlphaF(0.6f);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    // Must follow the calls above: `setColor` without a group writes every group, Disabled
    // included.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, theme.color(ColorRole::disabledText));
    return palette;
}
