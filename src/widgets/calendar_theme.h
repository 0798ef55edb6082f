#pragma once

#include "utils/corvane/actor.h"
#include "widgets/event_theme.h"
#include "widgets/window_button_colors.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;
class ThemeData;

// The colours of calendar events and of the window buttons, one per mode. The event themes
// are chosen by the kind of event and the signed-in user's part in it; the two calendar themes
// are the same but for the normal colour of the window buttons' icons.
class CalendarTheme
{
public:
    // The five theme names: events with the user, without ("X"), and a meeting the user has
    // not answered yet.
    static const QStringList &themeNames();

    CalendarTheme(QMap<QString, EventTheme> eventThemes, WindowButtonColors windowButtonColors);

    const WindowButtonColors &windowButtonColors() const { return m_windowButtonColors; }
    const QMap<QString, EventTheme> &eventThemes() const { return m_eventThemes; }
    // The event theme of `name`; the "meetingX" theme for a name that is none of the five.
    const EventTheme &eventTheme(const QString &name) const;

    // The calendar theme in the colours of `theme` (the light or the dark one).
    static CalendarTheme create(const ThemeData &theme);

    // The theme name of an event: "memo"/"memoX" for a memo with or without an actor for the
    // signed-in user (`me`); for a meeting "meetingX" without one, "meeting_pending" while the
    // user's answer is awaited, else "meeting" (a declined invitation too).
    static QString eventThemeName(bool isMemo, const std::optional<Actor> &me);
    // The same for a calendar event (`isMemo()`, `me()`).
    template <typename Event> static QString eventThemeName(const Event &event)
    {
        return eventThemeName(event.isMemo(), event.me());
    }
    // The event theme stored under the event's theme name.
    template <typename Event> const EventTheme &eventTheme(const Event &event) const
    {
        return eventTheme(eventThemeName(event));
    }

    // The calendar theme held for the views (`CorvaneTheme::calendarTheme()`, or the one a
    // view above provides); with `listen` the view is refreshed when it is replaced.
    static const CalendarTheme &of(QWidget *view, bool listen = true);

private:
    QMap<QString, EventTheme> m_eventThemes;
    WindowButtonColors m_windowButtonColors;
};
