#pragma once

#include "framework/theme_data.h"
#include "widgets/color_role.h"

#include <QColor>
#include <QRgb>

#include <iterator>

// The colours of the application's look: one row per role (`ColorRole`, in its order) with its
// value in the light and in the dark theme. Both themes are built from this table; nothing else
// writes a colour. A view reads a role from the theme in force (`CorvaneTheme::of`); code that
// has no view at hand (a factory, a shared decoration) may read a role that is the same in both
// columns with `fixed`.
namespace CorvaneColors {

using Row = EnumTable<ColorRole, ColorColumns>::Row;

// A row whose colour does not follow the mode.
constexpr Row both(ColorRole role, const char *name, QRgb color)
{
    return Row{role, name, ColorColumns{color, color}};
}

inline constexpr Row table[] = {
    // The page background and the top bar with its text and icons.
    {ColorRole::primary, "primary", {0xFFFFFFFF, 0xFFFFFFFF}},
    {ColorRole::canvas, "canvas", {0xFFFFFFFF, 0xFF222222}},
    {ColorRole::appBar, "appBar", {0xFFFFFFFF, 0xFF444444}},
    {ColorRole::appBarText, "appBarText", {0xFF000000, 0xFFFFFFFF}},
    {ColorRole::divider, "divider", {0xFF9E9E9E, 0xFF616161}},
    // Disabled text and controls.
    {ColorRole::disabledText, "disabledText", {0x61000000, 0xFF616161}},
    {ColorRole::tooltip, "tooltip", {0xE6616161, 0xE6FFFFFF}},
    {ColorRole::tooltipText, "tooltipText", {0xFFFFFFFF, 0xFF000000}},
    {ColorRole::button, "button", {0xFF2196F3, 0xFF2196F3}},
    // The fill of raised buttons (the colour scheme's primary colour in the dark theme).
    {ColorRole::raisedButton, "raisedButton", {0xFF2196F3, 0xFF2196F3}},
    // The label of text buttons, and links in Qt's own widgets.
    {ColorRole::textButton, "textButton", {0xFF2196F3, 0xFF2196F3}},
    // Tap feedback on tappable surfaces: the wash under the pointer, the wash while pressed,
    // the ripple that spreads from the press, and the wash of the control with keyboard focus.
    {ColorRole::hoverWash, "hoverWash", {0x0A000000, 0x0AFFFFFF}},
    {ColorRole::highlightWash, "highlightWash", {0x66BCBCBC, 0x40CCCCCC}},
    {ColorRole::splashWash, "splashWash", {0x66C8C8C8, 0x40CCCCCC}},
    {ColorRole::focusWash, "focusWash", {0x1F000000, 0x1FFFFFFF}},
    // The mark of the control with the keyboard focus (`FocusRing`): a dark ring with a light
    // halo inside it on a light page, the other way round on a dark one. The two differ by
    // more than 9:1, so one of them stands out by at least 3:1 from any ground or fill.
    {ColorRole::focusRing, "focusRing", {0xFF1A1A1A, 0xFFFFFFFF}},
    {ColorRole::focusRingHalo, "focusRingHalo", {0xFFFFFFFF, 0xFF1A1A1A}},
    // The surface of dialogs.
    {ColorRole::dialog, "dialog", {0xFFFFFFFF, 0xFF424242}},
    // The text cursor, selected text and the selection handles.
    {ColorRole::cursor, "cursor", {0xFF000000, 0xFFFFFFFF}},
    {ColorRole::selection, "selection", {0x8003A9F4, 0xFF03A9F4}},
    {ColorRole::selectionHandle, "selectionHandle", {0xBF2196F3, 0xFF2196F3}},
    // The colour scheme the controls derive from: filled controls and what is on them.
    {ColorRole::schemePrimary, "schemePrimary", {0xFF2196F3, 0xFF2196F3}},
    {ColorRole::schemeOnPrimary, "schemeOnPrimary", {0xFFFFFFFF, 0xFFFFFFFF}},
    {ColorRole::schemeSecondary, "schemeSecondary", {0xFF2196F3, 0xFF64FFDA}},
    {ColorRole::schemeOnSecondary, "schemeOnSecondary", {0xFFFFFFFF, 0xFF000000}},
    {ColorRole::schemeSurface, "schemeSurface", {0xFFFFFFFF, 0xFF424242}},
    {ColorRole::schemeOnSurface, "schemeOnSurface", {0xFF000000, 0xFFFFFFFF}},
    {ColorRole::schemeError, "schemeError", {0xFFD32F2F, 0xFFD32F2F}},
    {ColorRole::schemeOnError, "schemeOnError", {0xFFFFFFFF, 0xFFFFFFFF}},
    // Text by how strongly it stands out from its ground (`CorvaneTextStyles`): secondary
    // text and large display type, body text and titles, small labels.
    {ColorRole::textMedium, "textMedium", {0x8A000000, 0xB3FFFFFF}},
    {ColorRole::textHigh, "textHigh", {0xDD000000, 0xFFFFFFFF}},
    {ColorRole::textFull, "textFull", {0xFF000000, 0xFFFFFFFF}},
    // The outline of an unticked check box or radio button.
    {ColorRole::checkOutline, "checkOutline", {0x8A000000, 0xB3FFFFFF}},

    // The brand blue: the standard border, progress bars, links of the service.
    both(ColorRole::brandBlue, "brandBlue", 0xFF0088BB),
    // The accent orange: tags, tinted icons.
    both(ColorRole::accent, "accent", 0xFFFF9944),
    // Highlighted matches and unread counts (drawn bold); not the accent.
    both(ColorRole::matchHighlight, "matchHighlight", 0xFFFF9800),
    // Disabled elements: the lighter and the stronger grey.
    both(ColorRole::disabled, "disabled", 0xFFCCCCCC),
    both(ColorRole::disabledStrong, "disabledStrong", 0xFFAAAAAA),
    // Thin separating lines.
    both(ColorRole::separator, "separator", 0xFFAAAAAA),
    // White on the brand blue and on the accent (button texts, the tiny text button).
    both(ColorRole::onBrand, "onBrand", 0xFFFFFFFF),
    // Plain white surfaces that stay white in dark mode (text pills, the off state of pill
    // buttons).
    both(ColorRole::whiteSurface, "whiteSurface", 0xFFFFFFFF),
    // Busy indicators: by default; quietly in bars and lines; over a line of text (the project
    // picker's loading line); a progress ring.
    {ColorRole::spinner, "spinner", {0xFF000000, 0xFFFFFFFF}},
    // Quiet dots are translucent black on a light ground and translucent white on a dark one.
    {ColorRole::quietSpinner, "quietSpinner", {0x40000000, 0x66FFFFFF}},
    both(ColorRole::busyLineSpinner, "busyLineSpinner", 0xFF2196F3),
    // Upload progress in the chat input and in editor upload blocks, and progress rings.
    both(ColorRole::progress, "progress", 0xFF0088BB),
    // The general icon colour; the notification channels' accent.
    both(ColorRole::generalIcon, "generalIcon", 0xFF00B0DC),
    // The shadow under a raised button.
    both(ColorRole::raisedButtonShadow, "raisedButtonShadow", 0x3D000000),

    // Avatar borders: the accent while the person is online, black otherwise (a mid grey on a
    // dark ground, where black would not show); a declined or
    // unanswered attendee's dark red (the standard red 0xFFF44336 with its HSL lightness lowered
    // by 0.1) and the red tint laid over a declined one's picture.
    both(ColorRole::avatarOnline, "avatarOnline", 0xFFFF9944),
    {ColorRole::avatarOffline, "avatarOffline", {0xFF000000, 0xFF757575}},
    both(ColorRole::attendeeDarkRed, "attendeeDarkRed", 0xFFEA1C0D),
    both(ColorRole::attendeeDeclinedTint, "attendeeDeclinedTint", 0x19FF0000),
    // Text on an avatar's name tag, the busy dots over a loading picture and the ground under
    // them (white dots need one on a light page).
    both(ColorRole::avatarTagText, "avatarTagText", 0xFFFFFFFF),
    both(ColorRole::avatarLoadingDots, "avatarLoadingDots", 0xFFFFFFFF),
    both(ColorRole::avatarLoadingGround, "avatarLoadingGround", 0xFFCCCCCC),
    // An empty project pill's prompt ("Pick a project...").
    both(ColorRole::projectBoxEmptyText, "projectBoxEmptyText", 0xFF9E9E9E),
    // Quiet labels and hints of dialogs ("Last On" of the person card).
    both(ColorRole::quietLabel, "quietLabel", 0xFFAAAAAA),
    // The plain link picture of sites without an icon of their own.
    {ColorRole::linkIcon, "linkIcon", {0xFF000000, 0xFFFFFFFF}},

    // The section buttons of the services page and the soft shadow under the services button
    // (elevation 2).
    {ColorRole::serviceButton, "serviceButton", {0xFFEEEEEE, 0xFFDDDDDD}},
    both(ColorRole::serviceButtonShadow, "serviceButtonShadow", 0x3C000000),
    // The page of a section without a screen of its own.
    both(ColorRole::placeholderBackground, "placeholderBackground", 0xFFF0F0F0),
    // Count badges: the red of what waits for the user, the orange of what is merely new, the
    // text on both.
    both(ColorRole::badgeRed, "badgeRed", 0xFFFF5555),
    both(ColorRole::badgeOrange, "badgeOrange", 0xFFFF9900),
    both(ColorRole::badgeText, "badgeText", 0xFFFFFFFF),
    // The services overlay: its ground, the same blue fully transparent (where its bands fade
    // out) and the labels of its icons.
    both(ColorRole::servicesOverlay, "servicesOverlay", 0xFF0088BB),
    both(ColorRole::servicesOverlayClear, "servicesOverlayClear", 0x000088BB),
    both(ColorRole::servicesLabel, "servicesLabel", 0xFFFFFFFF),
    // The outline of the filter bar's project box.
    {ColorRole::filterProjectBorder, "filterProjectBorder", {0xFFCCCCCC, 0xFF444444}},
    // The scroll bar of the people grid on the overlay.
    both(ColorRole::overlayScrollTrack, "overlayScrollTrack", 0x33FFFFFF),
    both(ColorRole::overlayScrollThumb, "overlayScrollThumb", 0x99FFFFFF),

    // The error box of the sign-in form: its text and its fill.
    {ColorRole::signInErrorText, "signInErrorText", {0xFFFF0000, 0xFFFF5555}},
    {ColorRole::signInErrorBox, "signInErrorBox", {0xFFEEEEEE, 0xFF333333}},
    // The error line of the profile page's own sign-in form.
    both(ColorRole::profileErrorText, "profileErrorText", 0xFFFF1744),
    {ColorRole::profileErrorBox, "profileErrorBox", {0xFFE0E0E0, 0xFF424242}},
    // The outlined border of the sign-in fields; black would vanish on the dark page.
    {ColorRole::signInFieldBorder, "signInFieldBorder", {0xFF000000, 0xFF9E9E9E}},
    // The bar of the display-scale page, which is always light: its numbers and buttons are
    // white.
    both(ColorRole::scaleBar, "scaleBar", 0xFF0088BB),
    both(ColorRole::scaleBarForeground, "scaleBarForeground", 0xFFFFFFFF),
    // The ground behind an open side drawer of a settings page.
    both(ColorRole::drawerScrim, "drawerScrim", 0x42000000),

    // The ground under the messages of the chat pages and the chat overview, and the title of
    // a chat page.
    {ColorRole::chatPageBackground, "chatPageBackground", {0xFFFAFAFA, 0xFF333333}},
    {ColorRole::chatTitle, "chatTitle", {0xFF000000, 0xFFFFFFFF}},
    // The surface of a chat channel's title row.
    {ColorRole::channelTitle, "channelTitle", {0xFFFFFFFF, 0xFF333333}},
    // The labels of the chat mode bar and its quiet busy mark.
    both(ColorRole::chatServiceLabel, "chatServiceLabel", 0xFFFFFFFF),
    both(ColorRole::chatModeBusy, "chatModeBusy", 0xFFAAAAAA),
    // The short notes on a chat page: their ground and text.
    both(ColorRole::chatNoteBackground, "chatNoteBackground", 0xE6323232),
    both(ColorRole::chatNoteText, "chatNoteText", 0xFFFFFFFF),
    // The box of the chat input and the ground of its attach button; the strip under the input
    // line (white or black at 30 %).
    {ColorRole::chatInputBox, "chatInputBox", {0xFFFFFFFF, 0xFF333333}},
    {ColorRole::chatInputStrip, "chatInputStrip", {0x4DFFFFFF, 0x4D000000}},
    // A chat message's bubble when read and when unread, its text when read and when unread.
    {ColorRole::chatBubble, "chatBubble", {0xFFFFFFFF, 0xFF333333}},
    both(ColorRole::chatBubbleUnread, "chatBubbleUnread", 0xFFFFFFDD),
    {ColorRole::chatBubbleText, "chatBubbleText", {0xFF000000, 0xFFFFFFFF}},
    both(ColorRole::chatBubbleUnreadText, "chatBubbleUnreadText", 0xFF000000),
    // The dashed seams between the bubbles of one author's run, and the debug lines under a
    // text.
    both(ColorRole::chatBubbleSeam, "chatBubbleSeam", 0xFF9E9E9E),
    both(ColorRole::chatBubbleDebugText, "chatBubbleDebugText", 0xFFAAAAAA),
    // The busy dots of a message being saved.
    {ColorRole::chatBubbleBusy, "chatBubbleBusy", {0xFF444444, 0xFFCCCCCC}},
    // A message the service refused: the mark and text of its bubble.
    both(ColorRole::chatBubbleFailed, "chatBubbleFailed", 0xFFD32F2F),
    // The editor's file block: its ground and its name (the block is light grey on either
    // page); a failed or cancelled upload's ground and name.
    both(ColorRole::fileBlock, "fileBlock", 0xFFCCCCCC),
    both(ColorRole::fileBlockText, "fileBlockText", 0xFF222222),
    both(ColorRole::fileBlockFailed, "fileBlockFailed", 0xFFF6C9C6),
    both(ColorRole::fileBlockFailedText, "fileBlockFailedText", 0xFFB3261E),
    // The square the editor test draws for its "progress" objects.
    both(ColorRole::progressEmbed, "progressEmbed", 0xFF4CAF50),
    // The editor test's box round its editor: black, a mid grey where black would not show.
    {ColorRole::editorTestBorder, "editorTestBorder", {0xFF000000, 0xFF9E9E9E}},
    // The grey text of the rich-text sample.
    both(ColorRole::richTextSample, "richTextSample", 0xFF9E9E9E),
    // The frosted pane's demonstration: black text behind a light grey pane (the pane's
    // opacity is the page's).
    both(ColorRole::frostedText, "frostedText", 0xFF000000),
    both(ColorRole::frostedPane, "frostedPane", 0xFFEEEEEE),

    // The pill of a countdown to a moment.
    both(ColorRole::countdown, "countdown", 0xFFCC00CC),
    // The date chooser: the chosen year, month, weekday and day in purple, the current ones in
    // the accent orange, the others in grey; the chosen day's circle, and the chosen day's
    // when it is today.
    both(ColorRole::chooserChosen, "chooserChosen", 0xFFCC00CC),
    both(ColorRole::chooserCurrent, "chooserCurrent", 0xFFFF9944),
    both(ColorRole::chooserOther, "chooserOther", 0xFFAAAAAA),
    {ColorRole::chooserChosenFill, "chooserChosenFill", {0xFFF9E5F9, 0xFF5A005A}},
    {ColorRole::chooserChosenTodayFill, "chooserChosenTodayFill", {0xFFFFF5ED, 0xFF7C5930}},
    // Day numbers of the shown month and of its neighbours; weekday headers not marked.
    {ColorRole::chooserMonthDay, "chooserMonthDay", {0xFF444444, 0xFFCCCCCC}},
    {ColorRole::chooserOtherDay, "chooserOtherDay", {0xFFCCCCCC, 0xFF444444}},
    {ColorRole::chooserWeekday, "chooserWeekday", {0xFF000000, 0xFFAAAAAA}},

    // The calendar page: the ground of a day's list and its busy dots; the date of today
    // (orange) and of another day (magenta); the day strip's cells: today's ring, the chosen
    // day's fill (today's in its own), the thin ring round a day's number (half strength in
    // light mode, where it is drawn half as wide), the weekday and the number; the round ground
    // of the Next mark; the invitations badge.
    {ColorRole::calendarDayBackground, "calendarDayBackground", {0xFFFAFAFA, 0xFF333333}},
    both(ColorRole::calendarBusy, "calendarBusy", 0xFF9E9E9E),
    both(ColorRole::calendarToday, "calendarToday", 0xFFFF9944),
    both(ColorRole::calendarChosen, "calendarChosen", 0xFFCC00CC),
    {ColorRole::calendarTodayRing, "calendarTodayRing", {0xFFFF9944, 0xFF7C5930}},
    {ColorRole::calendarChosenFill, "calendarChosenFill", {0xFFF9E5F9, 0xFF5A005A}},
    {ColorRole::calendarChosenTodayFill, "calendarChosenTodayFill", {0xFFFFF5ED, 0xFF7C5930}},
    {ColorRole::calendarCellRing, "calendarCellRing", {0x80CCCCCC, 0xFF444444}},
    both(ColorRole::calendarCellWeekday, "calendarCellWeekday", 0xFFAAAAAA),
    {ColorRole::calendarCellNumber, "calendarCellNumber", {0xFF000000, 0xFFAAAAAA}},
    // The weekday and number of the chosen cell: on its dark fills (magenta, brown) the grey
    // of the other cells is too faint to read, so the dark theme writes them light.
    {ColorRole::calendarChosenCellWeekday, "calendarChosenCellWeekday", {0xFFAAAAAA, 0xFFDDDDDD}},
    {ColorRole::calendarChosenCellNumber, "calendarChosenCellNumber", {0xFF000000, 0xFFFFFFFF}},
    {ColorRole::calendarNextBadge, "calendarNextBadge", {0xBFFFFFFF, 0x80000000}},
    both(ColorRole::calendarInviteBadge, "calendarInviteBadge", 0xFFFF5555),
    both(ColorRole::calendarInviteBadgeText, "calendarInviteBadgeText", 0xFFFFFFFF),
    // The time grid's day tiles and its button of days per screen.
    both(ColorRole::timeGridTile, "timeGridTile", 0xFF4CAF50),
    both(ColorRole::timeGridTileText, "timeGridTileText", 0xFFFFFFFF),
    both(ColorRole::timeGridButton, "timeGridButton", 0xFF2196F3),
    both(ColorRole::timeGridButtonText, "timeGridButtonText", 0xFFFFFFFF),

    // The wash laid over the window behind a dialog.
    both(ColorRole::dialogBarrier, "dialogBarrier", 0x8A000000),
    // The card of pop-up menus and its shadow.
    {ColorRole::menuCard, "menuCard", {0xFFFFFFFF, 0xFF333333}},
    {ColorRole::menuShadow, "menuShadow", {0x80BBBBBB, 0x33000000}},
    // A menu row that is on (the brand blue at about a tenth), and the text of menu rows.
    both(ColorRole::menuRowOn, "menuRowOn", 0x190088BB),
    {ColorRole::menuRowText, "menuRowText", {0xFF777777, 0xFF999999}},
    // The ground of a side menu: the canvas, translucent over the page.
    {ColorRole::sideMenu, "sideMenu", {0xEEFFFFFF, 0xEE222222}},
    // The end time the alarm turn-off dialog offers.
    both(ColorRole::turnOffUntil, "turnOffUntil", 0xFF2196F3),
    // The hint of the project picker's search field.
    both(ColorRole::pickerHint, "pickerHint", 0xFFAAAAAA),

    // The floating developer buttons (grey at half strength, white marks) and the text of the
    // refresh-count badge, black on its random light and dark colours alike.
    both(ColorRole::devButtonBackground, "devButtonBackground", 0x809E9E9E),
    both(ColorRole::devButtonForeground, "devButtonForeground", 0xFFFFFFFF),
    both(ColorRole::debugBadgeText, "debugBadgeText", 0xFF000000),
    // The rows of the toolbox's log table: a "mark" row in green and a row with an error in
    // red, both at 20 % over the page, the same in both modes; the busy dots of older rows
    // loading.
    both(ColorRole::logMarkTint, "logMarkTint", 0x334CAF50),
    both(ColorRole::logErrorTint, "logErrorTint", 0x33F44336),
    both(ColorRole::logMoreSpinner, "logMoreSpinner", 0xFF2196F3),
    // The notification tool's log rows by kind (switched on, off, the periodic and the restart
    // alarm's rows), at half strength under their labels.
    both(ColorRole::toolRowOn, "toolRowOn", 0x804CAF50),
    both(ColorRole::toolRowOff, "toolRowOff", 0x80F44336),
    both(ColorRole::toolRowPeriodic, "toolRowPeriodic", 0x80FFEB3B),
    both(ColorRole::toolRowRestart, "toolRowRestart", 0x80FF9800),
    // A tool's button that does something drastic (crash the application).
    both(ColorRole::toolDangerButton, "toolDangerButton", 0xFFF44336),
    // A failure a tool shows in place of its answer: readable on either canvas.
    {ColorRole::toolErrorText, "toolErrorText", {0xFFD32F2F, 0xFFFF6E6E}},
    both(ColorRole::toolBusyDots, "toolBusyDots", 0xFF2196F3),
    // The design-file viewer: its error line (a light red that reads on both grounds), and a
    // picture cell's border (a faint line of the text's colour), the blue behind a picture and
    // the name label (half-white, black text) that stands on it.
    both(ColorRole::figmaErrorText, "figmaErrorText", 0xFFEF5350),
    {ColorRole::figmaCellBorder, "figmaCellBorder", {0x33000000, 0x33FFFFFF}},
    both(ColorRole::figmaCellPicture, "figmaCellPicture", 0xFF2196F3),
    both(ColorRole::figmaCellLabel, "figmaCellLabel", 0x80FFFFFF),
    both(ColorRole::figmaCellLabelText, "figmaCellLabelText", 0xFF000000),
    // The faint dots while a project is added: a quarter of the text's colour.
    {ColorRole::figmaAddingDots, "figmaAddingDots", {0x40000000, 0x40FFFFFF}},
    // The grounds and tints of the icon list's swatches: an icon's look on the grounds it meets.
    both(ColorRole::iconSwatchBlue, "iconSwatchBlue", 0xFF03A9F4),
    both(ColorRole::iconSwatchPale, "iconSwatchPale", 0xFFF5F5F5),
    both(ColorRole::iconSwatchBlack, "iconSwatchBlack", 0xFF000000),
    both(ColorRole::iconSwatchWhite, "iconSwatchWhite", 0xFFFFFFFF),
    // The grey soft shadow of the SVG test's second picture.
    both(ColorRole::svgTestShadow, "svgTestShadow", 0xFF9E9E9E),

    // The window's minimise, maximise and close buttons: background and icon in the normal,
    // pointer-over and pressed states.
    both(ColorRole::windowButton, "windowButton", 0x00000000),
    both(ColorRole::windowButtonHover, "windowButtonHover", 0xFF404040),
    both(ColorRole::windowButtonPressed, "windowButtonPressed", 0xFF202020),
    {ColorRole::windowButtonIcon, "windowButtonIcon", {0xFF000000, 0xFFFFFFFF}},
    both(ColorRole::windowButtonIconHover, "windowButtonIconHover", 0xFFFFFFFF),
    both(ColorRole::windowButtonIconPressed, "windowButtonIconPressed", 0xFFF0F0F0),

    // Calendar events of every kind: summaries, titles and attendees (black), disabled text
    // (black at 70 %), an attendee who has not answered or declined (red), the project pill
    // and the text that stands for a missing project, the corner mark of the memo page, and
    // the descriptions of meetings with and without the user.
    both(ColorRole::eventText, "eventText", 0xFF000000),
    both(ColorRole::eventDisabledText, "eventDisabledText", 0xB3000000),
    both(ColorRole::eventAttendeeAlert, "eventAttendeeAlert", 0xFFFF0000),
    both(ColorRole::eventProjectPill, "eventProjectPill", 0x19000000),
    both(ColorRole::eventNoProject, "eventNoProject", 0x80000000),
    both(ColorRole::eventThumb, "eventThumb", 0xFFFFAA00),
    both(ColorRole::eventPendingThumb, "eventPendingThumb", 0x4C8800FF),
    both(ColorRole::eventMeetingDescription, "eventMeetingDescription", 0xFF888888),
    both(ColorRole::eventMeetingXDescription, "eventMeetingXDescription", 0xFFAAAAAA),
    // What every event card shares beside its own colours, the same in both modes: the dashed
    // outline of a card that waits for the user's answer, the start time above a card, the tab
    // with the current time over a running one, attendee names and the commas between them
    // (an unanswered, maybe or declined one in `eventAttendeeAlert`), the line through a
    // declined one, a name still loading, and the light tap feedback on the coloured slip.
    both(ColorRole::eventCardOutline, "eventCardOutline", 0xFFFF5555),
    both(ColorRole::eventCardTimeLabel, "eventCardTimeLabel", 0xFF888888),
    both(ColorRole::eventCardTimeTab, "eventCardTimeTab", 0xFFFF9944),
    both(ColorRole::eventCardAttendee, "eventCardAttendee", 0xFF444444),
    both(ColorRole::eventCardAttendeeStrike, "eventCardAttendeeStrike", 0xFFAA0000),
    both(ColorRole::eventCardAttendeeLoading, "eventCardAttendeeLoading", 0xFFAAAAAA),
    both(ColorRole::eventCardInkHover, "eventCardInkHover", 0x14FFFFFF),
    both(ColorRole::eventCardInk, "eventCardInk", 0x40FFFFFF),
    // An event page's sections are white cards on the page's colour: washed while the pointer
    // was last over one, outlined darker while one is edited. A person chosen in the person
    // picker lies on a light blue wash.
    both(ColorRole::sectionSurface, "sectionSurface", 0xFFFFFFFF),
    both(ColorRole::sectionHover, "sectionHover", 0xAAFFFFFF),
    both(ColorRole::sectionOutline, "sectionOutline", 0x33FFFFFF),
    both(ColorRole::sectionSelectedOutline, "sectionSelectedOutline", 0x33000000),
    both(ColorRole::personaSelected, "personaSelected", 0x80448AFF),
    // The round red button that removes an attendee, and its white cross.
    both(ColorRole::attendeeRemove, "attendeeRemove", 0xFFF44336),
    both(ColorRole::attendeeRemoveCross, "attendeeRemoveCross", 0xFFFFFFFF),
    // The mark of a done memo: three open arcs, the outer one greyer than the two inside it.
    both(ColorRole::memoDoneArcOuter, "memoDoneArcOuter", 0xFFA6A6B8),
    both(ColorRole::memoDoneArcInner, "memoDoneArcInner", 0xFFA6A688),
    // Each kind of event: the top bar and the panels of its full page, its ground, and the
    // ground of its chat page (its ground in light mode, black in dark mode).
    both(ColorRole::memoAppBar, "memoAppBar", 0xFFE6E6B8),
    both(ColorRole::memoPanel, "memoPanel", 0xFFFFFFCC),
    both(ColorRole::memoBase, "memoBase", 0xFFFFFFCC),
    {ColorRole::memoChatPage, "memoChatPage", {0xFFFFFFCC, 0xFF000000}},
    both(ColorRole::memoXAppBar, "memoXAppBar", 0xFFC5C2A2),
    both(ColorRole::memoXPanel, "memoXPanel", 0xFFE5E2B2),
    both(ColorRole::memoXBase, "memoXBase", 0xFFE5E2B2),
    {ColorRole::memoXChatPage, "memoXChatPage", {0xFFE5E2B2, 0xFF000000}},
    both(ColorRole::meetingAppBar, "meetingAppBar", 0xFFBDC9EB),
    both(ColorRole::meetingPanel, "meetingPanel", 0xFFE7EBF8),
    both(ColorRole::meetingBase, "meetingBase", 0xFFD0E0FF),
    {ColorRole::meetingChatPage, "meetingChatPage", {0xFFD0E0FF, 0xFF000000}},
    both(ColorRole::meetingPendingAppBar, "meetingPendingAppBar", 0xFFFFACFF),
    both(ColorRole::meetingPendingPanel, "meetingPendingPanel", 0xFFFFDEFF),
    both(ColorRole::meetingPendingBase, "meetingPendingBase", 0xFFFFDDFF),
    {ColorRole::meetingPendingChatPage, "meetingPendingChatPage", {0xFFFFDDFF, 0xFF000000}},
    both(ColorRole::meetingXAppBar, "meetingXAppBar", 0xFFD0D0D0),
    both(ColorRole::meetingXPanel, "meetingXPanel", 0xFFF0F0F0),
    both(ColorRole::meetingXBase, "meetingXBase", 0xFFEEEEEE),
    {ColorRole::meetingXChatPage, "meetingXChatPage", {0xFFEEEEEE, 0xFF000000}},
};

// Every role has its row, at the place of its number, so a role reads its row directly.
consteval bool inRoleOrder()
{
    for (std::size_t i = 0; i < std::size(table); ++i) {
        if (std::size_t(table[i].member) != i)
            return false;
    }
    return std::size(table) == colorRoleCount;
}
static_assert(inRoleOrder(), "CorvaneColors::table needs one row per ColorRole, in its order");

constexpr const ColorColumns &columns(ColorRole role)
{
    return table[std::size_t(role)].info;
}

// The role's colour on a light or a dark ground.
constexpr QRgb column(ColorRole role, Brightness brightness)
{
    return brightness == Brightness::dark ? columns(role).dark : columns(role).light;
}

// The colour of a role that does not follow the mode, for code without a view at hand (a
// factory, a shared decoration). Reading a role whose columns differ does not compile: such a
// colour is asked of the theme in force.
consteval QColor fixed(ColorRole role)
{
    const ColorColumns &both = columns(role);
    if (both.light != both.dark)
        throw "this role follows the mode: read it from the theme in force";
    return QColor(qRed(both.light), qGreen(both.light), qBlue(both.light), qAlpha(both.light));
}

// The transient message at the window's bottom: white text on dark grey in both modes.
constexpr QRgb messageBar = 0xFF323232;
constexpr QRgb messageBarText = 0xFFFFFFFF;

} // namespace CorvaneColors

// The colour that design files write as a 24-bit RGB value and an opacity in percent (0 to
// 100): the low 24 bits of `rgb` (higher bits are ignored) under the alpha
// floor(opacity * 255 / 100). The fraction is dropped, so 50 % is alpha 0x7F, not 0x80.
QColor figmaColor(qint64 rgb, double opacity);
