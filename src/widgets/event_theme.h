#pragma once

#include "framework/text_style.h"
#include "framework/theme_mode.h"
#include "utils/corvane/actor_state.h"

#include <QColor>
#include <QMap>

#include <optional>

enum class ColorRole : int;
class ThemeData;

// The colours and text styles of one kind of calendar event: the pages of a meeting or a memo,
// its attendee names and the calendar's person picker. A value made once per theme name.
class EventTheme
{
public:
    // The colour roles of one kind of event; the corner mark and the description take the
    // roles every kind shares unless given.
    struct Roles
    {
        ColorRole fullAppBar;
        ColorRole fullPanel;
        ColorRole base;
        ColorRole chatPage;
        std::optional<ColorRole> thumb;
        std::optional<ColorRole> thumbBorder;
        std::optional<ColorRole> description;
    };

    // The event theme of `roles` in the colours of `theme`; a meeting page shows itself in
    // `cardThemeMode` (the mode in force when none).
    EventTheme(const ThemeData &theme, const Roles &roles,
               std::optional<ThemeMode> cardThemeMode = std::nullopt);

    // The background of the event.
    const QColor &baseColor() const { return m_baseColor; }
    // The background of the event's chat page: its own in light mode, black in dark mode.
    const QColor &chatPageColor() const { return m_chatPageColor; }
    // `baseColor` at alpha 0xE6.
    const QColor &leftSide() const { return m_leftSide; }
    // Summaries and attendee lists: black text.
    const TextStyle &summaryStyle() const { return m_summaryStyle; }
    // Black at 70 %.
    const TextStyle &disabledStyle() const { return m_disabledStyle; }
    // The description of a memo.
    const TextStyle &descriptionStyle() const { return m_descriptionStyle; }
    // Section titles of the event pages: black bold.
    const TextStyle &titleStyle() const { return m_titleStyle; }
    // The two triangles of the memo page's corner mark (with `fullAppBarColor`).
    const QColor &thumbColor() const { return m_thumbColor; }
    const QColor &thumbBorderColor() const { return m_thumbBorderColor; }
    // The background of the project pill on event pages.
    const QColor &projectPillbox() const { return m_projectPillbox; }
    // The top bar of the full event page.
    const QColor &fullAppBarColor() const { return m_fullAppBarColor; }
    // The panels of the full event page.
    const QColor &fullPanelColor() const { return m_fullPanelColor; }
    // The title of the full memo page: black bold.
    const TextStyle &fullTitleStyle() const { return m_fullTitleStyle; }
    // The mode a meeting page is shown in.
    ThemeMode cardThemeMode() const { return m_cardThemeMode; }
    // The text that stands for a missing project, plain and underlined.
    const TextStyle &noProjectStyle() const { return m_noProjectStyle; }
    const TextStyle &noProjectStyleUnderline() const { return m_noProjectStyleUnderline; }
    // An attendee's name by the attendee's answer: red while unanswered, red and struck
    // through when declined, black otherwise.
    const QMap<ActorState, TextStyle> &stateStyles() const { return m_stateStyles; }
    TextStyle stateStyle(ActorState state) const;

    // The theme a meeting page shows itself in: the dark or light theme for those modes, none
    // (the theme in force) for the system mode.
    const ThemeData *cardTheme() const;

private:
    QColor m_baseColor;
    QColor m_chatPageColor;
    QColor m_leftSide;
    TextStyle m_summaryStyle;
    TextStyle m_disabledStyle;
    TextStyle m_descriptionStyle;
    TextStyle m_titleStyle;
    QColor m_thumbColor;
    QColor m_thumbBorderColor;
    QColor m_projectPillbox;
    QColor m_fullAppBarColor;
    QColor m_fullPanelColor;
    TextStyle m_fullTitleStyle;
    ThemeMode m_cardThemeMode;
    TextStyle m_noProjectStyle;
    TextStyle m_noProjectStyleUnderline;
    QMap<ActorState, TextStyle> m_stateStyles;
};
