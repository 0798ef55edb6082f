/*
 * Checks the light and dark themes, from the colour table up to what Qt's own pop-ups show on
 * screen. The first tests compare colours, settings, decorations and text styles as plain values,
 * without a window. The later ones build real widgets, apply a theme or a text scale to a window
 * or subtree, and let the event loop run until the spinner, menu or tooltip has taken it. The two
 * themes are shared objects built once, so tests compare them by address and get a changed colour
 * only through the copy withColor() returns. The pop-up tests install the application look before
 * they add their window.
 */
#include "framework/text_theme.h"
#include "support/theme_fixture.h"
#include "utils/extensions/theme_data_ex.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_style.h"
#include "widgets/corvane_text_styles.h"
#include "widgets/corvane_theme.h"
#include "widgets/decorations.h"
#include "widgets/general/busy/title_spinner.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <QTest>
#include <QTextBrowser>
#include <QToolTip>
#include <memory>

#include "test_registry.h"

namespace {

// The tooltip window on screen, if any.
QPointer<QWidget> findTooltip()
{
    // Pop-ups are windows without a place in the test window's child tree, so the search goes
    // through the application's top-level widgets. That list holds hidden widgets too, and a
    // tooltip on its way out may still be in it, hence the visibility test.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowType() == Qt::ToolTip && widget->isVisible())
            return widget;
    }
    // A null result means "not yet", so callers poll with QTRY_VERIFY before they use the pointer.
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot named without that ending, which then runs once per row.
class TestCorvaneTheme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The look as it was when the colours became one table: every role of both themes keeps
    // the colour it had.
    void everyRoleKeepsItsColours_data()
    {
        // The role travels as a plain int and is cast back in the test, so the enum needs no
        // metatype of its own. Values streamed into a row must have exactly the type of their
        // column.
        QTest::addColumn<int>("role");
        QTest::addColumn<quint32>("light");
        QTest::addColumn<quint32>("dark");
        struct Row
        {
            // One expected entry: the role and its colour in each theme, in the order of the
            // columns above.
            ColorRole role;
            quint32 light;
            quint32 dark;
        };
        // Colours are 0xAARRGGBB with straight alpha. For example 0x61000000 is black at alpha
        // 0x61, which is 97 of 255 or about 38 %, and 0x000088BB is fully transparent but still
        // carries its blue. A role is checked through its row here, so a new role needs a row to
        // be covered.
        const Row rows[] = {
            {ColorRole::primary, 0xFFFFFFFF, 0xFFFFFFFF},
            {ColorRole::canvas, 0xFFFFFFFF, 0xFF222222},
            {ColorRole::appBar, 0xFFFFFFFF, 0xFF444444},
            {ColorRole::appBarText, 0xFF000000, 0xFFFFFFFF},
            {ColorRole::divider, 0xFF9E9E9E, 0xFF616161},
            {ColorRole::disabledText, 0x61000000, 0xFF616161},
            {ColorRole::tooltip, 0xE6616161, 0xE6FFFFFF},
            {ColorRole::tooltipText, 0xFFFFFFFF, 0xFF000000},
            {ColorRole::button, 0xFF2196F3, 0xFF2196F3},
            {ColorRole::raisedButton, 0xFF2196F3, 0xFF2196F3},
            {ColorRole::textButton, 0xFF2196F3, 0xFF2196F3},
            {ColorRole::hoverWash, 0x0A000000, 0x0AFFFFFF},
            {ColorRole::highlightWash, 0x66BCBCBC, 0x40CCCCCC},
            {ColorRole::splashWash, 0x66C8C8C8, 0x40CCCCCC},
            {ColorRole::focusWash, 0x1F000000, 0x1FFFFFFF},
            {ColorRole::dialog, 0xFFFFFFFF, 0xFF424242},
            {ColorRole::cursor, 0xFF000000, 0xFFFFFFFF},
            {ColorRole::selection, 0x8003A9F4, 0xFF03A9F4},
            {ColorRole::selectionHandle, 0xBF2196F3, 0xFF2196F3},
            {ColorRole::schemePrimary, 0xFF2196F3, 0xFF2196F3},
            {ColorRole::schemeOnPrimary, 0xFFFFFFFF, 0xFFFFFFFF},
            {ColorRole::schemeSecondary, 0xFF2196F3, 0xFF64FFDA},
            {ColorRole::schemeOnSecondary, 0xFFFFFFFF, 0xFF000000},
            {ColorRole::schemeSurface, 0xFFFFFFFF, 0xFF424242},
            {ColorRole::schemeOnSurface, 0xFF000000, 0xFFFFFFFF},
            {ColorRole::schemeError, 0xFFD32F2F, 0xFFD32F2F},
            {ColorRole::schemeOnError, 0xFFFFFFFF, 0xFFFFFFFF},
            {ColorRole::textMedium, 0x8A000000, 0xB3FFFFFF},
            {ColorRole::textHigh, 0xDD000000, 0xFFFFFFFF},
            {ColorRole::textFull, 0xFF000000, 0xFFFFFFFF},
            {ColorRole::checkOutline, 0x8A000000, 0xB3FFFFFF},
            {ColorRole::brandBlue, 0xFF0088BB, 0xFF0088BB},
            {ColorRole::accent, 0xFFFF9944, 0xFFFF9944},
            {ColorRole::matchHighlight, 0xFFFF9800, 0xFFFF9800},
            {ColorRole::disabled, 0xFFCCCCCC, 0xFFCCCCCC},
            {ColorRole::disabledStrong, 0xFFAAAAAA, 0xFFAAAAAA},
            {ColorRole::separator, 0xFFAAAAAA, 0xFFAAAAAA},
            {ColorRole::onBrand, 0xFFFFFFFF, 0xFFFFFFFF},
            {ColorRole::whiteSurface, 0xFFFFFFFF, 0xFFFFFFFF},
            {ColorRole::spinner, 0xFF000000, 0xFFFFFFFF},
            {ColorRole::quietSpinner, 0x40000000, 0x66FFFFFF},
            {ColorRole::busyLineSpinner, 0xFF2196F3, 0xFF2196F3},
            {ColorRole::progress, 0xFF0088BB, 0xFF0088BB},
            {ColorRole::generalIcon, 0xFF00B0DC, 0xFF00B0DC},
            {ColorRole::raisedButtonShadow, 0x3D000000, 0x3D000000},
            {ColorRole::avatarOnline, 0xFFFF9944, 0xFFFF9944},
            {ColorRole::avatarOffline, 0xFF000000, 0xFF757575},
            {ColorRole::attendeeDarkRed, 0xFFEA1C0D, 0xFFEA1C0D},
            {ColorRole::attendeeDeclinedTint, 0x19FF0000, 0x19FF0000},
            {ColorRole::avatarTagText, 0xFFFFFFFF, 0xFFFFFFFF},
            {ColorRole::avatarLoadingDots, 0xFFFFFFFF, 0xFFFFFFFF},
            {ColorRole::avatarLoadingGround, 0xFFCCCCCC, 0xFFCCCCCC},
            {ColorRole::projectBoxEmptyText, 0xFF9E9E9E, 0xFF9E9E9E},
            {ColorRole::quietLabel, 0xFFAAAAAA, 0xFFAAAAAA},
            {ColorRole::linkIcon, 0xFF000000, 0xFFFFFFFF},
            {ColorRole::serviceButton, 0xFFEEEEEE, 0xFFDDDDDD},
            {ColorRole::serviceButtonShadow, 0x3C000000, 0x3C000000},
            {ColorRole::placeholderBackground, 0xFFF0F0F0, 0xFFF0F0F0},
            {ColorRole::badgeRed, 0xFFFF5555, 0xFFFF5555},
            {ColorRole::badgeOrange, 0xFFFF9900, 0xFFFF9900},
            {ColorRole::badgeText, 0xFFFFFFFF, 0xFFFFFFFF},
            {ColorRole::servicesOverlay, 0xFF0088BB, 0xFF0088BB},
            {ColorRole::servicesOverlayClear, 0x000088BB, 0x000088BB},
            {ColorRole::servicesLabel, 0xFFFFFFFF, 0xFFFFFFFF},
            {ColorRole::filterProjectBorder, 0xFFCCCCCC, 0xFF444444},
            {ColorRole::overlayScrollTrack, 0x33FFFFFF, 0x33FFFFFF},
            {ColorRole::overlayScrollThumb, 0x99FFFFFF, 0x99FFFFFF},
            {ColorRole::signInErrorText, 0xFFFF0000, 0xFFFF5555},
            {ColorRole::signInErrorBox, 0xFFEEEEEE, 0xFF333333},
            {ColorRole::profileErrorText, 0xFFFF1744, 0xFFFF1744},
            {ColorRole::profileErrorBox, 0xFFE0E0E0, 0xFF424242},
            {ColorRole::signInFieldBorder, 0xFF000000, 0xFF9E9E9E},
            {ColorRole::scaleBar, 0xFF0088BB, 0xFF0088BB},
            {ColorRole::scaleBarForeground, 0xFFFFFFFF, 0xFFFFFFFF},
            {ColorRole::drawerScrim, 0x42000000, 0x42000000},
            {ColorRole::chatPageBackground, 0xFFFAFAFA, 0xFF333333},
            {ColorRole::chatTitle, 0xFF000000, 0xFFFFFFFF},
            {ColorRole::channelTitle, 0xFFFFFFFF, 0xFF333333},
            {ColorRole::chatServiceLabel, 0xFFFFFFFF, 0xFFFFFFFF},
            {ColorRole::chatModeBusy, 0xFFAAAAAA, 0xFFAAAAAA},
            {ColorRole::chatNoteBackground, 0xE6323232, 0xE6323232},
            {ColorRole::chatNoteText, 0xFFFFFFFF, 0xFFFFFFFF},
            {ColorRole::chatInputBox, 0xFFFFFFFF, 0xFF333333},
            {ColorRole::chatInputStrip, 0x4DFFFFFF, 0x4D000000},
            {ColorRole::chatBubble, 0xFFFFFFFF, 0xFF333333},
            {ColorRole::chatBubbleUnread, 0xFFFFFFDD, 0xFFFFFFDD},
            {ColorRole::chatBubbleText, 0xFF000000, 0xFFFFFFFF},
            {ColorRole::chatBubbleUnreadText, 0xFF000000, 0xFF000000},
            {ColorRole::chatBubbleSeam, 0xFF9E9E9E, 0xFF9E9E9E},
            {ColorRole::chatBubbleDebugText, 0xFFAAAAAA, 0xFFAAAAAA},
            {ColorRole::chatBubbleBusy, 0xFF444444, 0xFFCCCCCC},
            {ColorRole::chatBubbleFailed, 0xFFD32F2F, 0xFFD32F2F},
            {ColorRole::fileBlock, 0xFFCCCCCC, 0xFFCCCCCC},
            {ColorRole::fileBlockText, 0xFF222222, 0xFF222222},
            {ColorRole::fileBlockFailed, 0xFFF6C9C6, 0xFFF6C9C6},
            {ColorRole::fileBlockFailedText, 0xFFB3261E, 0xFFB3261E},
            {ColorRole::progressEmbed, 0xFF4CAF50, 0xFF4CAF50},
            {ColorRole::countdown, 0xFFCC00CC, 0xFFCC00CC},
            {ColorRole::chooserChosen, 0xFFCC00CC, 0xFFCC00CC},
            {ColorRole::chooserCurrent, 0xFFFF9944, 0xFFFF9944},
            {ColorRole::chooserOther, 0xFFAAAAAA, 0xFFAAAAAA},
            {ColorRole::chooserChosenFill, 0xFFF9E5F9, 0xFF5A005A},
            {ColorRole::chooserChosenTodayFill, 0xFFFFF5ED, 0xFF7C5930},
            {ColorRole::chooserMonthDay, 0xFF444444, 0xFFCCCCCC},
            {ColorRole::chooserOtherDay, 0xFFCCCCCC, 0xFF444444},
            {ColorRole::chooserWeekday, 0xFF000000, 0xFFAAAAAA},
            {ColorRole::dialogBarrier, 0x8A000000, 0x8A000000},
            {ColorRole::menuCard, 0xFFFFFFFF, 0xFF333333},
            {ColorRole::menuShadow, 0x80BBBBBB, 0x33000000},
            {ColorRole::menuRowOn, 0x190088BB, 0x190088BB},
            {ColorRole::menuRowText, 0xFF777777, 0xFF999999},
            {ColorRole::sideMenu, 0xEEFFFFFF, 0xEE222222},
            {ColorRole::turnOffUntil, 0xFF2196F3, 0xFF2196F3},
            {ColorRole::pickerHint, 0xFFAAAAAA, 0xFFAAAAAA},
            {ColorRole::devButtonBackground, 0x809E9E9E, 0x809E9E9E},
            {ColorRole::devButtonForeground, 0xFFFFFFFF, 0xFFFFFFFF},
            {ColorRole::debugBadgeText, 0xFF000000, 0xFF000000},
            {ColorRole::windowButton, 0x00000000, 0x00000000},
            {ColorRole::windowButtonHover, 0xFF404040, 0xFF404040},
            {ColorRole::windowButtonPressed, 0xFF202020, 0xFF202020},
            {ColorRole::windowButtonIcon, 0xFF000000, 0xFFFFFFFF},
            {ColorRole::windowButtonIconHover, 0xFFFFFFFF, 0xFFFFFFFF},
            {ColorRole::windowButtonIconPressed, 0xFFF0F0F0, 0xFFF0F0F0},
            {ColorRole::eventText, 0xFF000000, 0xFF000000},
            {ColorRole::eventDisabledText, 0xB3000000, 0xB3000000},
            {ColorRole::eventAttendeeAlert, 0xFFFF0000, 0xFFFF0000},
            {ColorRole::eventProjectPill, 0x19000000, 0x19000000},
            {ColorRole::eventNoProject, 0x80000000, 0x80000000},
            {ColorRole::eventThumb, 0xFFFFAA00, 0xFFFFAA00},
            {ColorRole::eventPendingThumb, 0x4C8800FF, 0x4C8800FF},
            {ColorRole::eventMeetingDescription, 0xFF888888, 0xFF888888},
            {ColorRole::eventMeetingXDescription, 0xFFAAAAAA, 0xFFAAAAAA},
            {ColorRole::memoAppBar, 0xFFE6E6B8, 0xFFE6E6B8},
            {ColorRole::memoPanel, 0xFFFFFFCC, 0xFFFFFFCC},
            {ColorRole::memoBase, 0xFFFFFFCC, 0xFFFFFFCC},
            {ColorRole::memoChatPage, 0xFFFFFFCC, 0xFF000000},
            {ColorRole::memoXAppBar, 0xFFC5C2A2, 0xFFC5C2A2},
            {ColorRole::memoXPanel, 0xFFE5E2B2, 0xFFE5E2B2},
            {ColorRole::memoXBase, 0xFFE5E2B2, 0xFFE5E2B2},
            {ColorRole::memoXChatPage, 0xFFE5E2B2, 0xFF000000},
            {ColorRole::meetingAppBar, 0xFFBDC9EB, 0xFFBDC9EB},
            {ColorRole::meetingPanel, 0xFFE7EBF8, 0xFFE7EBF8},
            {ColorRole::meetingBase, 0xFFD0E0FF, 0xFFD0E0FF},
            {ColorRole::meetingChatPage, 0xFFD0E0FF, 0xFF000000},
            {ColorRole::meetingPendingAppBar, 0xFFFFACFF, 0xFFFFACFF},
            {ColorRole::meetingPendingPanel, 0xFFFFDEFF, 0xFFFFDEFF},
            {ColorRole::meetingPendingBase, 0xFFFFDDFF, 0xFFFFDDFF},
            {ColorRole::meetingPendingChatPage, 0xFFFFDDFF, 0xFF000000},
            {ColorRole::meetingXAppBar, 0xFFD0D0D0, 0xFFD0D0D0},
            {ColorRole::meetingXPanel, 0xFFF0F0F0, 0xFFF0F0F0},
            {ColorRole::meetingXBase, 0xFFEEEEEE, 0xFFEEEEEE},
            {ColorRole::meetingXChatPage, 0xFFEEEEEE, 0xFF000000},
        };
        // The enum name becomes the row name, so a failure says which role changed and one role
        // can be run alone from the command line.
        for (const Row &row : rows)
            QTest::newRow(qPrintable(enumName(row.role))) << int(row.role) << row.light << row.dark;
    }

    // Each row checks one role in both themes. The comparison is on the full 32-bit value, so a
    // change in alpha alone fails as well.
    void everyRoleKeepsItsColours()
    {
        QFETCH(int, role);
        QFETCH(quint32, light);
        QFETCH(quint32, dark);
        // If the light colour differs, QCOMPARE leaves the function and the dark one is not looked
        // at for that row.
        QCOMPARE(CorvaneTheme::light().color(ColorRole(role)).rgba(), QRgb(light));
        QCOMPARE(CorvaneTheme::dark().color(ColorRole(role)).rgba(), QRgb(dark));
    }

    // Covers the theme values that are not in the colour table, the identity of the shared themes,
    // and how a theme's palette follows its colours.
    void themeSettings()
    {
        // Taking addresses works because light() and dark() return references to objects that
        // outlive the loop.
        for (const ThemeData *theme : {&CorvaneTheme::light(), &CorvaneTheme::dark()}) {
            QCOMPARE(theme->tooltipWaitMs, 2000);
            QCOMPARE(theme->inputHintFontSize, 17.0);
        }
        // Both answers are needed: a test of the dark theme alone would also pass if isDark()
        // returned true for everything.
        QVERIFY(!ThemeDataEx::isDark(CorvaneTheme::light()));
        QVERIFY(ThemeDataEx::isDark(CorvaneTheme::dark()));
        // The dark theme's raised buttons keep the toolkit's look: the scheme's primary colour.
        QCOMPARE(CorvaneTheme::dark().color(ColorRole::raisedButton),
                 CorvaneTheme::dark().color(ColorRole::schemePrimary));
        // Built once: every read answers the same theme.
        QCOMPARE(&CorvaneTheme::light(), &CorvaneTheme::light());
        QCOMPARE(&CorvaneTheme::dark(), &CorvaneTheme::dark());
        // forMode() must hand out the shared object itself and not an equal copy, so the addresses
        // are compared.
        QCOMPARE(&CorvaneTheme::forMode(true), &CorvaneTheme::dark());
        // The palette of Qt's own widgets follows the theme.
        QCOMPARE(CorvaneTheme::dark().palette().color(QPalette::Window).rgba(), 0xFF222222u);
        // The highlight of the palette is the light theme's selection role, 0x8003A9F4 in the
        // table above, with its half transparency kept.
        QCOMPARE(CorvaneTheme::light().palette().color(QPalette::Highlight).rgba(), 0x8003A9F4u);
        // A theme with another colour makes its palette anew: a translucent canvas (the side
        // drawer's) lets the page show through Qt's own widgets too.
        const ThemeData drawer = CorvaneTheme::withColor(CorvaneTheme::dark(), ColorRole::canvas,
                                                         QColor::fromRgba(0xEE222222));
        // The copy has to answer the new canvas colour both as a role and through its palette. A
        // palette carried over from the dark theme would still say 0xFF222222 here.
        QCOMPARE(drawer.color(ColorRole::canvas).rgba(), 0xEE222222u);
        QCOMPARE(drawer.palette().color(QPalette::Window).rgba(), 0xEE222222u);
        // Base is the ground of text fields and lists. Only its alpha is compared: left at 0xFF,
        // it would paint an opaque block on the translucent drawer.
        QCOMPARE(drawer.palette().color(QPalette::Base).alpha(), 0xEE);
        // Roles other than the replaced one keep the colour of the theme the copy was made from.
        QCOMPARE(drawer.color(ColorRole::divider), CorvaneTheme::dark().color(ColorRole::divider));
    }

    void figmaColorTruncatesTheOpacity_data()
    {
        // The colour is a 64-bit integer, so the rows cast their literals to qint64 to match the
        // column. The u suffix on the expected values does the same for quint32.
        QTest::addColumn<qint64>("rgb");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<quint32>("expected");
        // 50 % of 255 is 127.5, and dropping the fraction gives 127, which is 0x7F. Rounding would
        // give 0x80.
        QTest::newRow("black at 50 %") << qint64(0) << 50.0 << 0x7F000000u;
        // 70 % of 255 is 178.5, which is cut to 178, or 0xB2.
        QTest::newRow("brand blue at 70 %") << qint64(0x0088BB) << 70.0 << 0xB20088BBu;
        QTest::newRow("white at 100 %") << qint64(0xFFFFFF) << 100.0 << 0xFFFFFFFFu;
        // Only the low 24 bits count as colour: 0x12345678 leaves 0x345678, and the alpha comes
        // from the opacity alone.
        QTest::newRow("bits above 24 ignored") << qint64(0x12345678) << 100.0 << 0xFF345678u;
        // At zero opacity the colour bits stay, so the result is a transparent 0xABCDEF and not
        // transparent black.
        QTest::newRow("transparent") << qint64(0xABCDEF) << 0.0 << 0x00ABCDEFu;
        // 33.3 % of 255 is 84.915. Cutting gives 84, or 0x54, where rounding would give 85.
        QTest::newRow("fraction dropped") << qint64(0xABCDEF) << 33.3 << 0x54ABCDEFu;
    }

    void figmaColorTruncatesTheOpacity()
    {
        QFETCH(qint64, rgb);
        QFETCH(double, opacity);
        QFETCH(quint32, expected);
        // rgba() returns straight colour, so the red, green and blue of the input can be compared
        // bit for bit whatever the alpha is.
        QCOMPARE(figmaColor(rgb, opacity).rgba(), QRgb(expected));
    }

    // Pins the shared borders, boxes and shadows to their numbers, since any widget that uses them
    // would change its look with them.
    void decorations()
    {
        QCOMPARE(cStandardBorder().color.rgba(), 0xFF0088BBu);
        QCOMPARE(cStandardBorder().width, 3.0);
        const BoxDecoration &box = cStandardBoxDecoration();
        QCOMPARE(box.borderRadius, 16.0);
        // An unset colour differs from a transparent one: the box states no fill at all, only its
        // border and its corners.
        QVERIFY(!box.color);
        QVERIFY(box.boxShadow.isEmpty());
        // The border member is optional, so the expected border is wrapped to compare "set, and
        // equal" in one step.
        QCOMPARE(box.border, std::optional(cStandardBorder()));
        // The menu shadow is the theme's: grey on the light ground, black on the dark one.
        for (const ThemeData *theme : {&CorvaneTheme::light(), &CorvaneTheme::dark()}) {
            // The shadow takes the theme as an argument, and just its colour depends on it.
            // Offset, blur and spread must come out the same for both themes.
            const QList<BoxShadow> shadow = cMenuBoxShadow(*theme);
            // The size is checked before first() is called, which must not be used on an empty
            // list.
            QCOMPARE(shadow.size(), 1);
            QCOMPARE(shadow.first().color, theme->color(ColorRole::menuShadow));
            QCOMPARE(shadow.first().offset, QPointF(0.5, 2));
            QCOMPARE(shadow.first().blurRadius, 5.0);
            QCOMPARE(shadow.first().spreadRadius, 0.0);
        }
        QCOMPARE(cDialogShape().radius, 20.0);
        // The dialog shape has rounded corners but no outline.
        QVERIFY(!cDialogShape().side);
        // Made once.
        QCOMPARE(&cStandardBoxDecoration(), &cStandardBoxDecoration());
    }

    // Compares the style table with the text themes built from it: two text themes in each of the
    // two themes, for each row of the table.
    void textStylesComeFromTheOneTableInNotoSans()
    {
        // Reading dark, then light, leaves the light theme's family: the same one.
        CorvaneTheme::dark();
        CorvaneTheme::light();
        // The family is optional, so this also fails if none has been set.
        QCOMPARE(CorvaneTheme::fontFamily(), std::optional(QStringLiteral("Noto Sans")));

        const auto &table = CorvaneTextStyles::table();
        // One row per text role. Together with the loop below, which wants the rows in the order
        // of the enum, this means that the row at index i belongs to the i-th role, with none
        // missing or listed twice.
        QCOMPARE(table.size(), TextTheme::roleCount);
        for (qsizetype i = 0; i < table.size(); ++i)
            QCOMPARE(table[i].role, enumTable<TextRole>().all().at(i));
        for (const auto &row : table) {
            // The name is worked out once per row and handed to QVERIFY2, because a loop inside
            // one test function has no row name to tell which role failed.
            const QString role = enumName(row.role);
            for (const ThemeData *theme : {&CorvaneTheme::light(), &CorvaneTheme::dark()}) {
                for (const TextTheme *texts : {&theme->textTheme, &theme->primaryTextTheme}) {
                    const TextStyle &style = texts->style(row.role);
                    // Sizes are compared with == and not with tolerance: they should be the
                    // table's own numbers, copied and not calculated.
                    QVERIFY2(style.fontSize == row.fontSize, qPrintable(role));
                    QVERIFY2(style.fontWeight == row.fontWeight, qPrintable(role));
                    QVERIFY2(style.fontFamily == QStringLiteral("Noto Sans"), qPrintable(role));
                }
            }
            // Dark text on the light ground, light text on the dark one.
            QVERIFY(CorvaneTheme::light().textTheme.style(row.role).color->lightness() < 100);
            // lightness() runs from 0 to 255 and ignores alpha, so a translucent black still
            // counts as 0. The bounds of 100 and 150 leave a gap between them, so that a middle
            // grey passes as neither dark nor light text. The arrow reads an optional colour, so
            // each style must have one set.
            QVERIFY(CorvaneTheme::dark().textTheme.style(row.role).color->lightness() > 150);
            // The primary colour is white in both themes: text on it is dark.
            QVERIFY(CorvaneTheme::dark().primaryTextTheme.style(row.role).color->lightness() < 100);
        }
        // The family is installed: text is drawn in it, not in a stand-in.
        QCOMPARE(QFontInfo(CorvaneTheme::light().textTheme.bodyMedium().font()).family(),
                 QStringLiteral("Noto Sans"));
        // This is the family asked for, where the check above it asks which font Qt really found.
        // value(0) gives an empty string for an empty list, so a font without families fails the
        // comparison and does not crash.
        QCOMPARE(CorvaneTheme::light().font().families().value(0), QStringLiteral("Noto Sans"));
    }

    // The style must report the same 2000 ms that both themes carry in tooltipWaitMs. Qt asks the
    // style and not the theme, so the two have to agree.
    void tooltipsWaitTwoSeconds()
    {
        CorvaneStyle style;
        QCOMPARE(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay), 2000);
    }

    // The quiet busy dots are dark on a light ground and light on a dark one, and follow a
    // change of theme.
    void quietDotsFollowTheTheme()
    {
        QWidget host;
        // The theme is set on the host before the spinner exists, so the first comparison tests
        // what a new spinner picks up from its parent.
        CorvaneTheme::showIn(&host, &CorvaneTheme::dark());
        // The host owns the spinner as its parent and deletes it at the end of the test.
        auto *spinner = new TitleSpinner(true, &host);
        QCOMPARE(spinner->color(), CorvaneTheme::dark().color(ColorRole::quietSpinner));
        CorvaneTheme::showIn(&host, &CorvaneTheme::light());
        // The new theme may reach the spinner only after events have been handled, so this
        // comparison is retried until it holds or times out.
        QTRY_COMPARE(spinner->color(), CorvaneTheme::light().color(ColorRole::quietSpinner));
        // Guards the test itself: if both themes had the same quiet colour, the comparison above
        // would pass without any change. They are 0x40000000 and 0x66FFFFFF.
        QVERIFY(spinner->color() != CorvaneTheme::dark().color(ColorRole::quietSpinner));
    }

    // Pop-ups Qt makes itself are windows of their own, which would keep the platform's light
    // palette: the context menus of text fields and rich text and the tooltips take the theme
    // of the view they belong to, which follows the mode, or a fixed theme of a subtree.
    void popupsFollowTheTheme_data()
    {
        // Three owners in two modes make six rows. A const char * streamed into a row is stored as
        // a QString, which is why the owner column has that type.
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("dark");
        for (const char *owner : {"line edit", "rich text", "tooltip"}) {
            QTest::addRow("%s, light", owner) << owner << false;
            QTest::addRow("%s, dark", owner) << owner << true;
        }
    }
    // One body serves the three owners. Menu rows leave menu and view set, the tooltip row leaves
    // both null, and the later branches go by that.
    void popupsFollowTheTheme()
    {
        QFETCH(QString, owner);
        QFETCH(bool, dark);
        ThemeFixture themes;
        // The mode is chosen before the look is installed and the window is added, so that both
        // start out in it.
        themes.setDark(dark);
        ThemeManager::instance().installApplicationLook();
        QWidget window;
        // Adding the window ties it to the manager's mode. The expected theme further down is
        // looked up with forMode() for the same value.
        ThemeManager::instance().addWindow(&window);
        QWidget *view = nullptr;
        QMenu *menu = nullptr;
        if (owner == QLatin1String("line edit")) {
            auto *field = new QLineEdit(&window);
            // The caller owns a standard context menu, so the test deletes it itself at the end.
            menu = field->createStandardContextMenu();
            view = field;
        } else if (owner == QLatin1String("rich text")) {
            auto *text = new QTextBrowser(&window);
            menu = text->createStandardContextMenu();
            view = text;
        }
        window.resize(300, 200);
        window.show();
        // The pop-up is placed with mapToGlobal(), which needs the window to have its place on the
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const ThemeData &theme = CorvaneTheme::forMode(dark);
        // For the tooltip row this is still null. The pointer is filled in below, once Qt has made
        // the tooltip window.
        QWidget *popup = menu;
        if (menu) {
            // popup() returns at once, where exec() would block the test until somebody closed the
            // menu.
            menu->popup(view->mapToGlobal(QPoint(10, 10)));
        } else {
            // The last argument names the widget the tip belongs to. A tooltip has no other link
            // to the window whose theme it should take.
            QToolTip::showText(window.mapToGlobal(QPoint(10, 10)), QStringLiteral("Tip"), &window);
            QTRY_VERIFY(findTooltip());
            popup = findTooltip();
        }
        // The tooltip could have gone between the wait and the second search, so the pointer is
        // checked before it is used.
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        // Compares with the palette of the theme and not with a fixed colour, which lets the same
        // line serve both modes.
        QCOMPARE(popup->palette().color(QPalette::Window), theme.palette().color(QPalette::Window));
        QCOMPARE(popup->palette().color(QPalette::ToolTipBase), theme.color(ColorRole::tooltip));
        // A subtree shown in the other theme gets menus in that theme.
        if (menu) {
            // Hidden first, so that the second popup() shows the menu anew. The same menu object
            // has to take on the other theme and may not keep the one from its first showing.
            menu->hide();
            const ThemeData &other = CorvaneTheme::forMode(!dark);
            // Only the view gets the other theme while its window stays in the mode of the row.
            // The menu must therefore ask its own view and not the window or the manager.
            CorvaneTheme::showIn(view, &other);
            menu->popup(view->mapToGlobal(QPoint(10, 10)));
            QTRY_VERIFY(menu->isVisible());
            QCOMPARE(menu->palette().color(QPalette::Window),
                     other.palette().color(QPalette::Window));
            menu->hide();
            // Deleted while its view still exists: the window, and the view with it, goes at the
            // end of the function.
            delete menu;
        } else {
            // findTooltip() takes any visible tooltip, so a tip left on screen could be mistaken
            // for that of a later row.
            QToolTip::hideText();
        }
    }

    // The same pop-ups draw their text at the text scale of the page they belong to, and a
    // menu is measured in that font (no item cut off).
    void popupsFollowTheTextScale_data()
    {
        QTest::addColumn<bool>("tooltip");
        QTest::newRow("context menu") << false;
        QTest::newRow("tooltip") << true;
    }
    // The mode is not set here. The light theme gives the expected font, and the text style test
    // shows that sizes, weights and family are the same in both themes.
    void popupsFollowTheTextScale()
    {
        QFETCH(bool, tooltip);
        ThemeFixture themes;
        ThemeManager::instance().installApplicationLook();
        QWidget window;
        ThemeManager::instance().addWindow(&window);
        // The page stands between the window and the field, and the scale is provided on the page.
        // A pop-up finds 1.5 only when it starts from the field and looks up through its parents.
        // Asking the window would miss it.
        auto *page = new QWidget(&window);
        MediaQuery media;
        media.setTextScaleFactor(1.5);
        Provider::provide(page, &media);
        auto *field = new QLineEdit(page);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The expected font is the body text style enlarged by the factor given to the page.
        const QFont scaled = CorvaneTheme::forMode(false).textTheme.bodyMedium().font(1.5);
        // Makes sure the scaled font is really larger than the plain one. Without this, a pop-up
        // that ignored the scale could still pass. QFontInfo gives the size in pixels, whichever
        // unit the font was set in.
        QVERIFY(QFontInfo(scaled).pixelSize() >
                QFontInfo(CorvaneTheme::forMode(false).font()).pixelSize());
        if (tooltip) {
            QToolTip::showText(field->mapToGlobal(QPoint(10, 10)), QStringLiteral("Tip"), field);
            QTRY_VERIFY(findTooltip());
            QCOMPARE(findTooltip()->font(), scaled);
            // The font alone is not enough: the tooltip window must also be tall enough for a line
            // of it.
            QVERIFY(findTooltip()->height() >= QFontMetrics(scaled).height());
            QToolTip::hideText();
            return;
        }
        // Declared after the window, so the menu is destroyed first, while the field it was made
        // for still exists.
        std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        menu->popup(field->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->font(), scaled);
        // A menu measured in the old font and drawn in the new one would be smaller than its
        // current size hint.
        QCOMPARE(menu->size(), menu->sizeHint());
        const QList<QAction *> actions = menu->actions();
        QVERIFY(!actions.isEmpty());
        // Looks at one entry directly, as a menu can have the right total size and still give its
        // rows too little height.
        QVERIFY(menu->actionGeometry(actions.first()).height() >= QFontMetrics(scaled).height());
    }
};

// The test class is declared in a .cpp file, so the moc output included below has to be compiled
// together with it.
CORVANE_TEST_MAIN(TestCorvaneTheme)
#include "tst_corvane_theme.moc"
