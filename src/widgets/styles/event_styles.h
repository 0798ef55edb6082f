#pragma once

#include "utils/corvane/event_card_state.h"
#include "utils/corvane/event_card_type.h"
#include "widgets/styles/event_card_theme.h"

#include <QHash>

// The named colours of event cards: one theme per colour family and relation to the event
// (`cardThemeMap`). Every deleted theme has its bar in its background colour, so a deleted
// card shows no bar.
namespace EventCardThemes {

using B = EventCardBorderType;
constexpr QRgb black = 0xFF000000;
constexpr QRgb white = 0xFFFFFFFF;

inline constexpr EventCardTheme eventUnaccepted{0xFFF4CCCC, 0xFF3C78D8, black, B::none};
inline constexpr EventCardTheme eventAccepted{0xFFC9DAF8, 0xFF3C78D8, black, B::none};
inline constexpr EventCardTheme eventWatcher{0xFFCCCCCC, 0xFF3C78D8, black, B::none};
inline constexpr EventCardTheme eventDeleted{0xFFC9DAF8, 0xFFC9DAF8, black, B::deleted};
inline constexpr EventCardTheme docketUnaccepted{0xFF85200C, 0xFF85200C, white, B::none};
inline constexpr EventCardTheme docketAccepted{0xFF666666, 0xFFFF0000, white, B::none};
inline constexpr EventCardTheme docketWatcher{0xFF666666, 0xFFFF0000, 0xFFCCCCCC, B::none};
inline constexpr EventCardTheme docketDeleted{0xFF666666, 0xFF666666, white, B::deleted};
inline constexpr EventCardTheme memoAccepted{0xFFFFF2CC, 0xFFFF9900, black, B::none};
inline constexpr EventCardTheme memoWatcher{0xFFFFE599, 0xFFFF9900, black, B::none};
inline constexpr EventCardTheme memoDeleted{0xFFFFF2CC, 0xFFFFF2CC, black, B::deleted};
inline constexpr EventCardTheme gavelMemoAccepted{white, 0xFFFF9900, black, B::none};
inline constexpr EventCardTheme gavelMemoWatcher{0xFFEFEFEF, 0xFFFF9900, black, B::none};
inline constexpr EventCardTheme gavelMemoDeleted{white, white, black, B::deleted};
inline constexpr EventCardTheme taskAccepted{0xFFB6D7A8, 0xFFB6D7A8, black, B::none};
inline constexpr EventCardTheme taskWatcher{0xFFD9EAD3, 0xFFD9EAD3, black, B::none};
inline constexpr EventCardTheme taskDeleted{0xFFB6D7A8, 0xFFB6D7A8, black, B::deleted};
inline constexpr EventCardTheme complianceAccepted{0xFFA2C4C9, 0xFFFF0000, black, B::none};
inline constexpr EventCardTheme complianceDeleted{0xFFA2C4C9, 0xFFA2C4C9, black, B::deleted};
inline constexpr EventCardTheme birthdayAccepted{0xFFFCE5CD, 0xFFFF9900, black, B::none};
inline constexpr EventCardTheme birthdayDeleted{0xFFFCE5CD, 0xFFFCE5CD, black, B::deleted};
// Every state of an event the client cannot place, and the last fallback.
inline constexpr EventCardTheme errorUnaccepted{0xFFFCE5CD, 0xFFFCE5CD, 0xFFCC0099, B::error};

} // namespace EventCardThemes

using EventCardThemeRow = QHash<EventCardState, EventCardTheme>;

// The card colours by family and relation; a family may lack a relation (a memo waits for no
// answer). Built on first use and never changed.
const QHash<EventCardType, EventCardThemeRow> &cardThemeMap();

// The theme of a card: the cell of `type` and `state`, else the family's `watcher` cell, else
// `EventCardThemes::errorUnaccepted`.
const EventCardTheme &cardThemeFor(EventCardType type, EventCardState state);
