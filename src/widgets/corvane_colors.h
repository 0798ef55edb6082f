#pragma once

#include <QColor>
#include <QRgb>

// The colours of the application's look, each named once by its role (32-bit ARGB). Paint code
// takes its colours from here and from the theme in force (`CorvaneTheme::of`), never writes
// them.
namespace CorvaneColors {

// The brand blue: the standard border, progress bars, links of the service.
constexpr QRgb brandBlue = 0xFF0088BB;
// The accent orange: online borders of avatars, tags, tinted icons.
constexpr QRgb accent = 0xFFFF9944;
// Highlighted matches and unread counts (drawn bold); not the accent.
constexpr QRgb highlight = 0xFFFF9800;
// Disabled elements: the lighter and the stronger grey.
constexpr QRgb disabled = 0xFFCCCCCC;
constexpr QRgb disabledStrong = 0xFFAAAAAA;
// Thin separating lines, the same in both modes.
constexpr QRgb separator = 0xFFAAAAAA;

// Avatar borders: the accent while the person is online, black otherwise; a declined or
// unanswered attendee's dark red (the standard red 0xFFF44336 with its HSL lightness lowered
// by 0.1) and the red tint laid over a declined one's picture.
constexpr QRgb avatarOnline = accent;
constexpr QRgb avatarOffline = 0xFF000000;
constexpr QRgb attendeeDarkRed = 0xFFEA1C0D;
constexpr QRgb attendeeDeclinedTint = 0x19FF0000;
// Text on an avatar's name tag, the busy dots over a loading picture and the ground under them
// (white dots need one on a light page).
constexpr QRgb avatarTagText = 0xFFFFFFFF;
constexpr QRgb avatarLoadingDots = 0xFFFFFFFF;
constexpr QRgb avatarLoadingGround = disabled;
// An empty project pill's prompt ("Pick a project...").
constexpr QRgb projectBoxEmptyText = 0xFF9E9E9E;

// The plain link picture of sites without an icon of their own: black, white in dark mode.
constexpr QRgb linkIcon = 0xFF000000;
constexpr QRgb linkIconDark = 0xFFFFFFFF;

// The section buttons of the services page, in light and in dark mode.
constexpr QRgb serviceButton = 0xFFEEEEEE;
constexpr QRgb serviceButtonDark = 0xFFDDDDDD;
// The soft shadow under the services button (elevation 2).
constexpr QRgb serviceButtonShadow = 0x3C000000;
// The page of a section without a screen of its own; the same light grey in both modes.
constexpr QRgb placeholderBackground = 0xFFF0F0F0;
// The error box of the sign-in form: its text and its fill, in light and in dark mode.
constexpr QRgb signInErrorText = 0xFFFF0000;
constexpr QRgb signInErrorTextDark = 0xFFFF5555;
constexpr QRgb signInErrorBox = 0xFFEEEEEE;
constexpr QRgb signInErrorBoxDark = 0xFF333333;
// The error line of the profile page's own sign-in form.
constexpr QRgb profileErrorText = 0xFFFF1744;
constexpr QRgb profileErrorBox = 0xFFE0E0E0;
constexpr QRgb profileErrorBoxDark = 0xFF424242;
// The bar of the display-scale page, which is always light: its numbers and buttons are white.
constexpr QRgb scaleBar = brandBlue;
constexpr QRgb scaleBarForeground = 0xFFFFFFFF;
// The ground behind an open side drawer of a settings page.
constexpr QRgb drawerScrim = 0x42000000;
// The outlined border of the sign-in fields; black would vanish on the dark page, so dark mode
// takes a mid grey.
constexpr QRgb signInFieldBorder = 0xFF000000;
constexpr QRgb signInFieldBorderDark = 0xFF9E9E9E;
// Upload progress in the chat input and in editor upload blocks.
constexpr QRgb progressColor = brandBlue;
// The editor's file block: its ground and its name, the same in both modes (the block is
// light grey on either page); a failed or cancelled upload's ground and name.
constexpr QRgb fileBlock = 0xFFCCCCCC;
constexpr QRgb fileBlockText = 0xFF222222;
constexpr QRgb fileBlockFailed = 0xFFF6C9C6;
constexpr QRgb fileBlockFailedText = 0xFFB3261E;
// The box of the chat input and the ground of its attach button, in light and in dark mode.
constexpr QRgb chatInputBox = 0xFFFFFFFF;
constexpr QRgb chatInputBoxDark = 0xFF333333;
// A chat message's bubble when read, in light and in dark mode, and when unread (both modes);
// its text when read, in light and in dark mode, and when unread.
constexpr QRgb chatBubble = 0xFFFFFFFF;
constexpr QRgb chatBubbleDark = 0xFF333333;
constexpr QRgb chatBubbleUnread = 0xFFFFFFDD;
constexpr QRgb chatBubbleText = 0xFF000000;
constexpr QRgb chatBubbleTextDark = 0xFFFFFFFF;
constexpr QRgb chatBubbleUnreadText = 0xFF000000;
// The dashed seams between the bubbles of one author's run, and the debug lines under a text.
constexpr QRgb chatBubbleSeam = 0xFF9E9E9E;
constexpr QRgb chatBubbleDebugText = 0xFFAAAAAA;
// The busy dots of a message being saved, in light and in dark mode.
constexpr QRgb chatBubbleBusy = 0xFF444444;
constexpr QRgb chatBubbleBusyDark = 0xFFCCCCCC;
// A message the service refused: the mark and text of its bubble.
constexpr QRgb chatBubbleFailed = 0xFFD32F2F;
// The square the editor test draws for its "progress" objects.
constexpr QRgb progressEmbed = 0xFF4CAF50;

// White on the brand blue and on the accent (button texts, the tiny text button).
constexpr QRgb onBrand = 0xFFFFFFFF;
// Plain white surfaces that stay white in dark mode (text pills, the off state of pill buttons).
constexpr QRgb whiteSurface = 0xFFFFFFFF;

// Busy dots that sit quietly in bars and lines: black at a quarter.
constexpr QRgb quietSpinner = 0x40000000;
// The larger busy dots over a line of text (the project picker's loading line).
constexpr QRgb busyLineSpinner = 0xFF2196F3;

// The pill of a countdown to a moment.
constexpr QRgb countdown = 0xFFCC00CC;

// The date chooser: the chosen year, month, weekday and day in purple, the current ones in the
// accent orange, the others in grey; the chosen day's circle in a light and a dark fill.
constexpr QRgb chooserChosen = 0xFFCC00CC;
constexpr QRgb chooserCurrent = accent;
constexpr QRgb chooserOther = 0xFFAAAAAA;
constexpr QRgb chooserChosenFill = 0xFFF9E5F9;
constexpr QRgb chooserChosenFillDark = 0xFF5A005A;
constexpr QRgb chooserChosenTodayFill = 0xFFFFF5ED;
constexpr QRgb chooserChosenTodayFillDark = 0xFF7C5930;
// Day numbers of the shown month and of its neighbours, in light and in dark mode.
constexpr QRgb chooserMonthDay = 0xFF444444;
constexpr QRgb chooserMonthDayDark = 0xFFCCCCCC;
constexpr QRgb chooserOtherDay = 0xFFCCCCCC;
constexpr QRgb chooserOtherDayDark = 0xFF444444;
// Weekday headers not marked, in light and in dark mode.
constexpr QRgb chooserWeekday = 0xFF000000;
constexpr QRgb chooserWeekdayDark = 0xFFAAAAAA;

// The wash laid over the window behind a dialog.
constexpr QRgb dialogBarrier = 0x8A000000;

// The floating developer buttons: grey at half strength, white marks.
constexpr QRgb devButtonBackground = 0x809E9E9E;
constexpr QRgb devButtonForeground = 0xFFFFFFFF;
// The text of the refresh-count badge, black on its random light and dark colours alike.
constexpr QRgb debugBadgeText = 0xFF000000;

// The default colour of busy indicators: white in dark mode, black in light mode, worked out
// from the mode at the moment of reading.
QColor spinnerColor();
QColor spinnerColor(bool dark);

// The card of pop-up menus, in light and in dark mode.
constexpr QRgb menuCard = 0xFFFFFFFF;
constexpr QRgb menuCardDark = 0xFF333333;
// Quiet labels and hints of dialogs ("Last On" of the person card).
constexpr QRgb quietLabel = 0xFFAAAAAA;
// The end time the alarm turn-off dialog offers: the toolkit's standard blue.
constexpr QRgb turnOffUntil = 0xFF2196F3;
// A menu row that is on: the brand blue at about a tenth.
constexpr QRgb menuRowOn = 0x190088BB;
// The text of menu rows, in light and in dark mode.
constexpr QRgb menuRowText = 0xFF777777;
constexpr QRgb menuRowTextDark = 0xFF999999;
// The translucency of a side menu's ground over the page (of 255).
constexpr int sideMenuAlpha = 238;

// Count badges: the red of what waits for the user, the orange of what is merely new, the text
// on both.
constexpr QRgb badgeRed = 0xFFFF5555;
constexpr QRgb badgeOrange = 0xFFFF9900;
constexpr QRgb badgeText = 0xFFFFFFFF;
// The services overlay: its ground (the brand blue) and the labels of its icons.
constexpr QRgb servicesOverlay = brandBlue;
constexpr QRgb servicesOverlayClear = 0x000088BB;
constexpr QRgb servicesLabel = 0xFFFFFFFF;
// The outline of the filter bar's project box, in light and in dark mode.
constexpr QRgb filterProjectBorder = 0xFFCCCCCC;
constexpr QRgb filterProjectBorderDark = 0xFF444444;
// The surface of a chat channel's title row, in light and in dark mode.
constexpr QRgb channelTitle = 0xFFFFFFFF;
constexpr QRgb channelTitleDark = 0xFF333333;
// The hint of the project picker's search field.
constexpr QRgb pickerHint = 0xFFAAAAAA;
// The scroll bar of the people grid on the overlay.
constexpr QRgb overlayScrollTrack = 0x33FFFFFF;
constexpr QRgb overlayScrollThumb = 0x99FFFFFF;

// The chat pages and the chat overview: the ground under the messages, in light and dark
// mode; the strip under the input line (white or black at 30 %); the short notes on a chat
// page; the quiet busy mark of the chat mode bar.
constexpr QRgb chatPageBackground = 0xFFFAFAFA;
constexpr QRgb chatPageBackgroundDark = 0xFF333333;
constexpr QRgb chatInputStrip = 0x4DFFFFFF;
constexpr QRgb chatInputStripDark = 0x4D000000;
constexpr QRgb chatNoteBackground = 0xE6323232;
constexpr QRgb chatModeBusy = 0xFFAAAAAA;

// The transient message at the window's bottom: white text on dark grey in both modes.
constexpr QRgb messageBar = 0xFF323232;
constexpr QRgb messageBarText = 0xFFFFFFFF;

} // namespace CorvaneColors

namespace CorvaneGeneralColors {

// The general icon colour; the notification channels' accent.
constexpr QRgb icon = 0xFF00B0DC;

} // namespace CorvaneGeneralColors

// The colour that design files write as a 24-bit RGB value and an opacity in percent (0 to
// 100): the low 24 bits of `rgb` (higher bits are ignored) under the alpha
// floor(opacity * 255 / 100). The fraction is dropped, so 50 % is alpha 0x7F, not 0x80.
QColor figmaColor(qint64 rgb, double opacity);
