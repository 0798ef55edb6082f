/*
 * Turns a set of colour roles into the finished colours and text styles of one kind of event. The
 * constructor looks up each role in the given theme once and stores the results; afterwards the
 * object is only read. Some values are derived from others, so bold, underlined and struck-through
 * variants keep the colour of their base style.
 */
#include "widgets/event_theme.h"

#include "widgets/calendar_colors.h"
#include "widgets/corvane_theme.h"

namespace {

TextStyle eventTextStyle(const QColor &color)
{
    TextStyle style;
    style.color = color;
    return style;
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order here.
// m_leftSide reads m_baseColor, m_titleStyle reads m_summaryStyle, m_fullTitleStyle reads
// m_titleStyle and m_noProjectStyleUnderline reads m_noProjectStyle, so each source must stay
// declared before its user.
EventTheme::EventTheme(const ThemeData &theme, const Roles &roles,
                       std::optional<ThemeMode> cardThemeMode)
    : m_baseColor(theme.color(roles.base)), m_chatPageColor(theme.color(roles.chatPage)),
      m_leftSide(CalendarColors::leftSide(m_baseColor)),
      m_summaryStyle(eventTextStyle(theme.color(ColorRole::eventText))),
      m_disabledStyle(eventTextStyle(theme.color(ColorRole::eventDisabledText))),
      m_descriptionStyle(
          eventTextStyle(theme.color(roles.description.value_or(ColorRole::eventText)))),
      m_titleStyle(m_summaryStyle.withWeight(700)),
      m_thumbColor(theme.color(roles.thumb.value_or(ColorRole::eventThumb))),
      m_thumbBorderColor(theme.color(roles.thumbBorder.value_or(ColorRole::eventThumb))),
      m_projectPillbox(theme.color(ColorRole::eventProjectPill)),
      m_fullAppBarColor(theme.color(roles.fullAppBar)),
      m_fullPanelColor(theme.color(roles.fullPanel)), m_fullTitleStyle(m_titleStyle),
      m_cardThemeMode(cardThemeMode.value_or(ThemeMode::system)),
      m_noProjectStyle(eventTextStyle(theme.color(ColorRole::eventNoProject))),
      m_noProjectStyleUnderline(m_noProjectStyle.withUnderline())
{
    const TextStyle alert = eventTextStyle(theme.color(ColorRole::eventAttendeeAlert));
    m_stateStyles = {
        {ActorState::unknown, alert},
        {ActorState::declined, alert.withLineThrough()},
        {ActorState::unknownMoved, alert},
        {ActorState::email, m_summaryStyle},
        {ActorState::timeChange, m_summaryStyle},
        {ActorState::iffy, m_summaryStyle},
        {ActorState::attending, m_summaryStyle},
        {ActorState::error, alert},
    };
}

TextStyle EventTheme::stateStyle(ActorState state) const
{
    // A state without an entry falls back to the plain summary style.
    const auto found = m_stateStyles.constFind(state);
    return found == m_stateStyles.constEnd() ? m_summaryStyle : *found;
}

const ThemeData *EventTheme::cardTheme() const
{
    switch (m_cardThemeMode) {
    case ThemeMode::dark:
        return &CorvaneTheme::dark();
    case ThemeMode::light:
        return &CorvaneTheme::light();
    case ThemeMode::system:
        break;
    }
    // Null means the theme in force; the other results point to shared themes that the caller must
    // not delete.
    return nullptr;
}
