/*
 * Holds the colour sets of calendar events by name and finds the calendar theme that applies to a
 * widget. For one event, eventThemeName() turns its kind and the user's part in it into a name,
 * and eventTheme() turns that name into colours. create() fills the table for light or dark, and
 * of() picks the theme provided above a widget or else the application's.
 */
#include "widgets/calendar/calendar_theme.h"

#include "widgets/corvane_theme.h"
#include "widgets/view/provider.h"

namespace {

QColor calendarArgb(QRgb value)
{
    // fromRgba keeps the top byte as alpha, which the plain QColor(QRgb) constructor drops.
    // 0x4C8800FF, used for pending meetings, has alpha 76 of 255 and would otherwise come out
    // opaque.
    return QColor::fromRgba(value);
}

TextStyle descriptionIn(QRgb color)
{
    TextStyle style;
    style.color = calendarArgb(color);
    return style;
}

} // namespace

const QStringList &CalendarTheme::themeNames()
{
    static const QStringList names{QStringLiteral("memo"), QStringLiteral("memoX"),
                                   QStringLiteral("meeting"), QStringLiteral("meeting_pending"),
                                   QStringLiteral("meetingX")};
    return names;
}

CalendarTheme::CalendarTheme(QMap<QString, EventTheme> eventThemes,
                             WindowButtonColors windowButtonColors)
    : m_eventThemes(std::move(eventThemes)), m_windowButtonColors(windowButtonColors)
{}

// An unknown name gets the look of "meetingX". The fallback is dereferenced without a further
// test, so each table given to the constructor must hold that key; create() inserts it.
const EventTheme &CalendarTheme::eventTheme(const QString &name) const
{
    auto found = m_eventThemes.constFind(name);
    if (found == m_eventThemes.constEnd())
        found = m_eventThemes.constFind(QStringLiteral("meetingX"));
    return *found;
}

// The event colours are the same for light and dark; `dark` decides just the resting colour of the
// window button icons, white on dark and black on light.
CalendarTheme CalendarTheme::create(bool dark)
{
    QMap<QString, EventTheme> themes;
    themes.insert(QStringLiteral("memo"),
                  EventTheme(calendarArgb(0xFFE6E6B8), calendarArgb(0xFFFFFFCC),
                             calendarArgb(0xFFFFFFCC), calendarArgb(0xFFFFAA00),
                             calendarArgb(0xFFFFAA00), std::nullopt, ThemeMode::light));
    themes.insert(QStringLiteral("memoX"),
                  EventTheme(calendarArgb(0xFFC5C2A2), calendarArgb(0xFFE5E2B2),
                             calendarArgb(0xFFE5E2B2), calendarArgb(0xFFFFAA00),
                             calendarArgb(0xFFFFAA00), std::nullopt, ThemeMode::light));
    themes.insert(QStringLiteral("meeting"),
                  EventTheme(calendarArgb(0xFFBDC9EB), calendarArgb(0xFFE7EBF8),
                             calendarArgb(0xFFD0E0FF), std::nullopt, calendarArgb(0xFFFFAA00),
                             descriptionIn(0xFF888888), ThemeMode::light));
    themes.insert(QStringLiteral("meeting_pending"),
                  EventTheme(calendarArgb(0xFFFFACFF), calendarArgb(0xFFFFDEFF),
                             calendarArgb(0xFFFFDDFF), calendarArgb(0x4C8800FF),
                             calendarArgb(0x4C8800FF), descriptionIn(0xFF888888),
                             ThemeMode::light));
    themes.insert(QStringLiteral("meetingX"),
                  EventTheme(calendarArgb(0xFFD0D0D0), calendarArgb(0xFFF0F0F0),
                             calendarArgb(0xFFEEEEEE), std::nullopt, calendarArgb(0xFFFFAA00),
                             descriptionIn(0xFFAAAAAA)));

    WindowButtonColors buttons;
    buttons.normal = Qt::transparent;
    buttons.mouseOver = calendarArgb(0xFF404040);
    buttons.mouseDown = calendarArgb(0xFF202020);
    buttons.iconNormal = dark ? calendarArgb(0xFFFFFFFF) : calendarArgb(0xFF000000);
    buttons.iconMouseOver = calendarArgb(0xFFFFFFFF);
    buttons.iconMouseDown = calendarArgb(0xFFF0F0F0);
    return CalendarTheme(std::move(themes), buttons);
}

// Memos look only at whether the user has a part in the event, whatever the answer. For meetings
// the missing part is tested first, since the answer can be read only from an existing actor: none
// gives "meetingX", an awaited answer "meeting_pending", any other state "meeting".
QString CalendarTheme::eventThemeName(bool isMemo, const std::optional<Actor> &me)
{
    if (isMemo)
        return me ? QStringLiteral("memo") : QStringLiteral("memoX");
    if (!me)
        return QStringLiteral("meetingX");
    if (ActorStates::awaitsAnswer(me->state()))
        return QStringLiteral("meeting_pending");
    return QStringLiteral("meeting");
}

const CalendarTheme &CalendarTheme::of(QWidget *view, bool listen)
{
    using Notifier = CorvaneTheme::CalendarThemeNotifier;
    // A theme provided above the widget wins over the application's, so part of the window can
    // have its own calendar colours.
    Notifier *holder = Provider::of<Notifier>(view, listen);
    if (!holder) {
        holder = &CorvaneTheme::calendarTheme();
        if (listen) {
            // The lookup found no provider to listen to, so the application's notifier is watched
            // by hand; without this the widget would miss later theme changes. A widget without a
            // watcher still gets the current theme.
            if (ViewWatcher *watcher = ViewWatcher::of(view))
                watcher->watch(holder);
        }
    }
    return *holder->value();
}
