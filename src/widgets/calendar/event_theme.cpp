/*
 * Builds the colours and text styles of event cards from three colours and optional overrides,
 * then answers two lookups on them. The constructor settles every absent override on a default, so
 * the lookups never meet a missing one. `stateStyle` picks a text style from a table filled at
 * construction, and `cardTheme` turns the stored mode into a theme or null.
 */
#include "widgets/calendar/event_theme.h"

#include "widgets/calendar/calendar_colors.h"
#include "widgets/corvane_theme.h"

namespace {

TextStyle eventTextStyle(QRgb color)
{
    TextStyle style;
    // `fromRgba` keeps the alpha in the top byte, which the QColor constructor from a QRgb would
    // ignore: 0xB3000000 becomes black at alpha 179 of 255.
    style.color = QColor::fromRgba(color);
    return style;
}

constexpr QRgb eventBlack = 0xFF000000;
constexpr QRgb eventRed = 0xFFFF0000;

} // namespace

EventTheme::EventTheme(QColor fullAppBarColor, QColor fullPanelColor, QColor baseColor,
                       std::optional<QColor> thumbColor, std::optional<QColor> thumbBorderColor,
                       std::optional<TextStyle> descriptionStyle,
                       std::optional<ThemeMode> cardThemeMode)
    : m_baseColor(baseColor), m_leftSide(CalendarColors::leftSide(baseColor)),
      m_summaryStyle(eventTextStyle(eventBlack)), m_disabledStyle(eventTextStyle(0xB3000000)),
      m_descriptionStyle(descriptionStyle.value_or(eventTextStyle(eventBlack))),
      m_titleStyle(eventTextStyle(eventBlack).withWeight(700)),
      m_thumbColor(thumbColor.value_or(QColor::fromRgba(defaultThumbColor))),
      m_thumbBorderColor(thumbBorderColor.value_or(QColor::fromRgba(defaultThumbColor))),
      m_projectPillbox(QColor::fromRgba(0x19000000)), m_fullAppBarColor(fullAppBarColor),
      m_fullPanelColor(fullPanelColor),
      m_fullTitleStyle(eventTextStyle(eventBlack).withWeight(700)),
      m_cardThemeMode(cardThemeMode.value_or(ThemeMode::system)),
      m_noProjectStyle(eventTextStyle(0x80000000)),
      m_noProjectStyleUnderline(eventTextStyle(0x80000000).withUnderline()),
      m_stateStyles{
          {ActorState::unknown, eventTextStyle(eventRed)},
          {ActorState::declined, eventTextStyle(eventRed).withLineThrough()},
          {ActorState::unknownMoved, eventTextStyle(eventRed)},
          {ActorState::email, eventTextStyle(eventBlack)},
          {ActorState::timeChange, eventTextStyle(eventBlack)},
          {ActorState::iffy, eventTextStyle(eventBlack)},
          {ActorState::attending, eventTextStyle(eventBlack)},
          {ActorState::error, eventTextStyle(eventRed)},
      }
{}

TextStyle EventTheme::stateStyle(ActorState state) const
{
    const auto found = m_stateStyles.constFind(state);
    // A state without an entry gives the end iterator, which must not be dereferenced, so it takes
    // the summary style.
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
    // Null stands for the system mode, so a caller has to check the pointer before using it.
    return nullptr;
}
