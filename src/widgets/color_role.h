#pragma once

#include "framework/enum_table.h"

#include <QRgb>

#include <cstddef>

// Every colour of the application's look, named once by what it is for. A theme holds one
// colour per role (`ThemeData::color`); the values of both themes stand in one table
// (`CorvaneColors::table`, widgets/corvane_colors.h). A view asks the theme in force for a
// role, `CorvaneTheme::of(this).color(ColorRole::chatBubble)`, never for a mode.
enum class ColorRole : int {
    // The theme's own roles, which Qt's stock widgets also draw with (`ThemeData::palette`).
    primary,
    canvas,
    appBar,
    appBarText,
    divider,
    disabledText,
    tooltip,
    tooltipText,
    button,
    raisedButton,
    textButton,
    hoverWash,
    highlightWash,
    splashWash,
    focusWash,
    dialog,
    cursor,
    selection,
    selectionHandle,
    schemePrimary,
    schemeOnPrimary,
    schemeSecondary,
    schemeOnSecondary,
    schemeSurface,
    schemeOnSurface,
    schemeError,
    schemeOnError,
    textMedium,
    textHigh,
    textFull,
    checkOutline,
    // Shared by many views.
    brandBlue,
    accent,
    matchHighlight,
    disabled,
    disabledStrong,
    separator,
    onBrand,
    whiteSurface,
    spinner,
    quietSpinner,
    busyLineSpinner,
    progress,
    generalIcon,
    raisedButtonShadow,
    // People, projects and links.
    avatarOnline,
    avatarOffline,
    attendeeDarkRed,
    attendeeDeclinedTint,
    avatarTagText,
    avatarLoadingDots,
    avatarLoadingGround,
    projectBoxEmptyText,
    quietLabel,
    linkIcon,
    // The services page.
    serviceButton,
    serviceButtonShadow,
    placeholderBackground,
    badgeRed,
    badgeOrange,
    badgeText,
    servicesOverlay,
    servicesOverlayClear,
    servicesLabel,
    filterProjectBorder,
    overlayScrollTrack,
    overlayScrollThumb,
    // Signing in and the settings pages.
    signInErrorText,
    signInErrorBox,
    profileErrorText,
    profileErrorBox,
    signInFieldBorder,
    scaleBar,
    scaleBarForeground,
    drawerScrim,
    // The chat.
    chatPageBackground,
    chatTitle,
    channelTitle,
    chatServiceLabel,
    chatModeBusy,
    chatNoteBackground,
    chatNoteText,
    chatInputBox,
    chatInputStrip,
    chatBubble,
    chatBubbleUnread,
    chatBubbleText,
    chatBubbleUnreadText,
    chatBubbleSeam,
    chatBubbleDebugText,
    chatBubbleBusy,
    chatBubbleFailed,
    fileBlock,
    fileBlockText,
    fileBlockFailed,
    fileBlockFailedText,
    progressEmbed,
    // Times and the date chooser.
    countdown,
    chooserChosen,
    chooserCurrent,
    chooserOther,
    chooserChosenFill,
    chooserChosenTodayFill,
    chooserMonthDay,
    chooserOtherDay,
    chooserWeekday,
    // Dialogs and menus.
    dialogBarrier,
    menuCard,
    menuShadow,
    menuRowOn,
    menuRowText,
    sideMenu,
    turnOffUntil,
    pickerHint,
    // The developer views.
    devButtonBackground,
    devButtonForeground,
    debugBadgeText,
    logMarkTint,
    logErrorTint,
    logMoreSpinner,
    // The window's own buttons.
    windowButton,
    windowButtonHover,
    windowButtonPressed,
    windowButtonIcon,
    windowButtonIconHover,
    windowButtonIconPressed,
    // Calendar events: what all kinds share, then the bar, panel, ground and chat page of each.
    eventText,
    eventDisabledText,
    eventAttendeeAlert,
    eventProjectPill,
    eventNoProject,
    eventThumb,
    eventPendingThumb,
    eventMeetingDescription,
    eventMeetingXDescription,
    // The sections of an event page and the people chosen in the person picker.
    sectionSurface,
    sectionHover,
    sectionOutline,
    sectionSelectedOutline,
    personaSelected,
    attendeeRemove,
    attendeeRemoveCross,
    memoDoneArcOuter,
    memoDoneArcInner,
    memoAppBar,
    memoPanel,
    memoBase,
    memoChatPage,
    memoXAppBar,
    memoXPanel,
    memoXBase,
    memoXChatPage,
    meetingAppBar,
    meetingPanel,
    meetingBase,
    meetingChatPage,
    meetingPendingAppBar,
    meetingPendingPanel,
    meetingPendingBase,
    meetingPendingChatPage,
    meetingXAppBar,
    meetingXPanel,
    meetingXBase,
    meetingXChatPage,
};

// How many roles there are (the last one above plus one).
constexpr std::size_t colorRoleCount = std::size_t(ColorRole::meetingXChatPage) + 1;

// A role's colour in the light and in the dark theme (32-bit ARGB); the same value in both
// columns for a colour that does not follow the mode.
struct ColorColumns
{
    QRgb light = 0;
    QRgb dark = 0;
};

// The one table of the colours (`CorvaneColors::table`): the role's name and its two columns.
const EnumTable<ColorRole, ColorColumns> &enumTableOf(ColorRole);
