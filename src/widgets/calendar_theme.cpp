/*
 * Builds a set of event themes from one `ThemeData` and picks among them by name. `create` fills
 * the map, `eventThemeName` turns an event's kind and the user's actor into a key, and
 * `eventTheme` looks that key up. Views get the whole set through `of`, from a provider above them
 * or else from `CorvaneTheme`.
 */
#include "widgets/calendar_theme.h"

#include "widgets/corvane_theme.h"
#include "widgets/view/provider.h"

const QStringList &CalendarTheme::themeNames()
{
    // The same strings are the keys in `create` and the results of `eventThemeName`. A name
    // changed in one place only would not fail: the lookup would quietly give the "meetingX"
    // theme.
    static const QStringList names{QStringLiteral("memo"), QStringLiteral("memoX"),
                                   QStringLiteral("meeting"), QStringLiteral("meeting_pending"),
                                   QStringLiteral("meetingX")};
    return names;
}

CalendarTheme::CalendarTheme(QMap<QString, EventTheme> eventThemes,
                             WindowButtonColors windowButtonColors)
    : m_eventThemes(std::move(eventThemes)), m_windowButtonColors(windowButtonColors)
{}

const EventTheme &CalendarTheme::eventTheme(const QString &name) const
{
    auto found = m_eventThemes.constFind(name);
    // The fallback is dereferenced without another test, so a map handed to the constructor must
    // contain "meetingX".
    if (found == m_eventThemes.constEnd())
        found = m_eventThemes.constFind(QStringLiteral("meetingX"));
    return *found;
}

CalendarTheme CalendarTheme::create(const ThemeData &theme)
{
    using enum ColorRole;
    // The roles are matched by position: app bar, panel, base, chat page, then the three that may
    // be left out.
    const auto event = [&theme](EventTheme::Roles roles, std::optional<ThemeMode> cardMode) {
        return EventTheme(theme, roles, cardMode);
    };
    QMap<QString, EventTheme> themes;
    themes.insert(QStringLiteral("memo"), event({memoAppBar, memoPanel, memoBase, memoChatPage,
                                                 std::nullopt, std::nullopt, std::nullopt},
                                                ThemeMode::light));
    themes.insert(QStringLiteral("memoX"), event({memoXAppBar, memoXPanel, memoXBase, memoXChatPage,
                                                  std::nullopt, std::nullopt, std::nullopt},
                                                 ThemeMode::light));
    themes.insert(QStringLiteral("meeting"),
                  event({meetingAppBar, meetingPanel, meetingBase, meetingChatPage, std::nullopt,
                         std::nullopt, eventMeetingDescription},
                        ThemeMode::light));
    themes.insert(QStringLiteral("meeting_pending"),
                  event({meetingPendingAppBar, meetingPendingPanel, meetingPendingBase,
                         meetingPendingChatPage, eventPendingThumb, eventPendingThumb,
                         eventMeetingDescription},
                        ThemeMode::light));
    themes.insert(QStringLiteral("meetingX"),
                  event({meetingXAppBar, meetingXPanel, meetingXBase, meetingXChatPage,
                         std::nullopt, std::nullopt, eventMeetingXDescription},
                        std::nullopt));

    WindowButtonColors buttons;
    buttons.normal = theme.color(windowButton);
    buttons.mouseOver = theme.color(windowButtonHover);
    buttons.mouseDown = theme.color(windowButtonPressed);
    buttons.iconNormal = theme.color(windowButtonIcon);
    buttons.iconMouseOver = theme.color(windowButtonIconHover);
    buttons.iconMouseDown = theme.color(windowButtonIconPressed);
    return CalendarTheme(std::move(themes), buttons);
}

QString CalendarTheme::eventThemeName(bool isMemo, const std::optional<Actor> &me)
{
    // Memos are settled before the answer is looked at, so a memo still awaiting one is "memo" and
    // never pending.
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
    Notifier *holder = Provider::of<Notifier>(view, listen);
    if (!holder) {
        // No provider was found, so nothing is being followed yet; the shared notifier has to be
        // watched by hand or the view would miss a new theme.
        holder = &CorvaneTheme::calendarTheme();
        if (listen) {
            if (ViewWatcher *watcher = ViewWatcher::of(view))
                watcher->watch(holder);
        }
    }
    // The reference is to the value held now. Call again on refresh instead of keeping it.
    return *holder->value();
}
