/*
 * Pins the colours and text styles that calendar events take in light and dark mode, and the rule
 * by which an event finds its theme. Most checks build their own CalendarTheme from a mode's
 * CorvaneTheme, so they leave the application's current theme alone. The event rule runs on a
 * small stub: a name is worked out from it, then looked up in such a theme. The last test works on
 * the shared holder behind CorvaneTheme::calendarTheme(), and so has to go through ThemeFixture to
 * set the mode before it reads or counts anything.
 */
#include "support/test_metatypes.h"
#include "support/theme_fixture.h"
#include "utils/settings/settings.h"
#include "widgets/calendar_colors.h"
#include "widgets/calendar_theme.h"
#include "widgets/corvane_theme.h"
#include "widgets/theme_manager.h"

#include <QSignalSpy>
#include <QTest>

#include "test_registry.h"

namespace {

// Stands in for a calendar event: what the theme name is worked out from.
struct ThemedEventStub
{
    // The stub is filled by position, as in {memo, std::nullopt}, so the order of these two fields
    // matters. It has no base class: eventThemeName() takes it because it offers isMemo() and
    // me().
    bool memo = false;
    std::optional<Actor> actor;

    bool isMemo() const { return memo; }
    std::optional<Actor> me() const { return actor; }
};

// Only the state varies. The id and the head involvement stay fixed, so a difference in the
// resulting theme name can come from nothing but the state.
Actor myActor(ActorState state)
{
    return Actor(QStringLiteral("17"), state, ActorInvolvement::head);
}

} // namespace

class TestCalendarTheme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Crosses five themes with both modes into ten rows, named like "dark memo". The expected
    // colours carry no mode of their own: apart from the chat page, an event must look the same in
    // light and dark. In each row leftSide is base with its alpha set to 0xE6, as 0xFFD0E0FF
    // becomes 0xE6D0E0FF for "meeting".
    void eventThemesOfBothModes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("fullAppBar");
        QTest::addColumn<quint32>("fullPanel");
        QTest::addColumn<quint32>("base");
        QTest::addColumn<quint32>("leftSide");
        QTest::addColumn<quint32>("thumb");
        QTest::addColumn<quint32>("thumbBorder");
        QTest::addColumn<quint32>("description");
        QTest::addColumn<int>("cardMode");
        struct Row
        {
            const char *name;
            quint32 fullAppBar, fullPanel, base, leftSide, thumb, thumbBorder, description;
            ThemeMode cardMode;
        };
        const Row rows[] = {
            {"memo", 0xFFE6E6B8, 0xFFFFFFCC, 0xFFFFFFCC, 0xE6FFFFCC, 0xFFFFAA00, 0xFFFFAA00,
             0xFF000000, ThemeMode::light},
            {"memoX", 0xFFC5C2A2, 0xFFE5E2B2, 0xFFE5E2B2, 0xE6E5E2B2, 0xFFFFAA00, 0xFFFFAA00,
             0xFF000000, ThemeMode::light},
            {"meeting", 0xFFBDC9EB, 0xFFE7EBF8, 0xFFD0E0FF, 0xE6D0E0FF, 0xFFFFAA00, 0xFFFFAA00,
             0xFF888888, ThemeMode::light},
            {"meeting_pending", 0xFFFFACFF, 0xFFFFDEFF, 0xFFFFDDFF, 0xE6FFDDFF, 0x4C8800FF,
             0x4C8800FF, 0xFF888888, ThemeMode::light},
            {"meetingX", 0xFFD0D0D0, 0xFFF0F0F0, 0xFFEEEEEE, 0xE6EEEEEE, 0xFFFFAA00, 0xFFFFAA00,
             0xFFAAAAAA, ThemeMode::system},
        };
        for (const bool dark : {false, true}) {
            for (const Row &row : rows) {
                QTest::addRow("%s %s", dark ? "dark" : "light", row.name)
                    << dark << QString::fromLatin1(row.name) << row.fullAppBar << row.fullPanel
                    << row.base << row.leftSide << row.thumb << row.thumbBorder << row.description
                    << int(row.cardMode);
            }
        }
    }

    void eventThemesOfBothModes()
    {
        QFETCH(bool, dark);
        QFETCH(QString, name);
        const CalendarTheme theme = CalendarTheme::create(CorvaneTheme::forMode(dark));
        // Equal key lists prove that each declared name has a theme and that no theme exists
        // without a declared name. The declared names are sorted first because the lists are
        // compared position by position.
        QCOMPARE(theme.eventThemes().keys(), [] {
            QStringList names = CalendarTheme::themeNames();
            names.sort();
            return names;
        }());
        // A failed check leaves the function, so the lookup below is not tried with a name the
        // theme lacks.
        QVERIFY(theme.eventThemes().contains(name));
        const EventTheme &event = theme.eventTheme(name);
        QTEST(quint32(event.fullAppBarColor().rgba()), "fullAppBar");
        QTEST(quint32(event.fullPanelColor().rgba()), "fullPanel");
        QTEST(quint32(event.baseColor().rgba()), "base");
        QTEST(quint32(event.leftSide().rgba()), "leftSide");
        QTEST(quint32(event.thumbColor().rgba()), "thumb");
        QTEST(quint32(event.thumbBorderColor().rgba()), "thumbBorder");
        QTEST(quint32(event.descriptionStyle().color->rgba()), "description");
        // QTEST reads the column under the type of its first argument, so the cast has to match
        // the column's type: int here, quint32 for the colours above.
        QTEST(int(event.cardThemeMode()), "cardMode");
        // The event's chat page lies on its ground in light mode, on black in dark mode.
        QCOMPARE(event.chatPageColor().rgba(), dark ? 0xFF000000u : event.baseColor().rgba());

        // The fields every event theme shares.
        QCOMPARE(event.summaryStyle().color->rgba(), 0xFF000000u);
        // The top byte is the alpha, so these are shades of black: 0xB3 is about 70 percent
        // opaque, 0x19 about 10 percent and 0x80 about half.
        QCOMPARE(event.disabledStyle().color->rgba(), 0xB3000000u);
        QCOMPARE(event.titleStyle().fontWeight, std::optional(700));
        QCOMPARE(event.fullTitleStyle().fontWeight, std::optional(700));
        QCOMPARE(event.projectPillbox().rgba(), 0x19000000u);
        QCOMPARE(event.noProjectStyle().color->rgba(), 0x80000000u);
        QVERIFY(!event.noProjectStyle().underline);
        QVERIFY(event.noProjectStyleUnderline().underline);
        QCOMPARE(event.stateStyles().size(), 8);
        // Walks the whole enum, so a new state is expected to be plain black until it is listed
        // here. Colour and strike-through are separate: declined is red and struck, while error is
        // red but not struck.
        for (const ActorState state : enumTable<ActorState>().all()) {
            const TextStyle style = event.stateStyle(state);
            const bool red = state == ActorState::unknown || state == ActorState::declined ||
                             state == ActorState::unknownMoved || state == ActorState::error;
            QCOMPARE(style.color->rgba(), red ? 0xFFFF0000u : 0xFF000000u);
            QCOMPARE(style.lineThrough, state == ActorState::declined);
        }

        // Meeting pages show themselves in the light theme, but for "meetingX".
        if (name == QLatin1String("meetingX"))
            QCOMPARE(event.cardTheme(), nullptr);
        else
            QCOMPARE(event.cardTheme(), &CorvaneTheme::light());
    }

    void windowButtons()
    {
        for (const bool dark : {false, true}) {
            const WindowButtonColors buttons =
                CalendarTheme::create(CorvaneTheme::forMode(dark)).windowButtonColors();
            // Only the alpha counts for the resting button: it must be fully transparent, whatever
            // its other channels hold. Of all the colours here, the resting icon alone depends on
            // the mode.
            QCOMPARE(buttons.normal.alpha(), 0);
            QCOMPARE(buttons.iconNormal.rgba(), dark ? 0xFFFFFFFFu : 0xFF000000u);
            QCOMPARE(buttons.mouseOver.rgba(), 0xFF404040u);
            QCOMPARE(buttons.iconMouseOver.rgba(), 0xFFFFFFFFu);
            QCOMPARE(buttons.mouseDown.rgba(), 0xFF202020u);
            QCOMPARE(buttons.iconMouseDown.rgba(), 0xFFF0F0F0u);
        }
    }

    // For a memo only the presence of the user's actor matters, so an unanswered one is still
    // "memo". For a meeting the state matters too: unknown, unknownMoved and email give
    // "meeting_pending", the other states listed give "meeting", and no actor gives "meetingX".
    void eventThemeName_data()
    {
        QTest::addColumn<bool>("memo");
        // The state of the user's actor; none without one.
        QTest::addColumn<std::optional<qint64>>("state");
        QTest::addColumn<QString>("expected");
        // Qt Test wants a cell to have exactly its column's type, so the enum is wrapped here, and
        // the rows without an actor spell out an empty std::optional<qint64>.
        const auto mine = [](ActorState state) { return std::optional<qint64>(int(state)); };
        QTest::newRow("memo of mine") << true << mine(ActorState::attending) << "memo";
        QTest::newRow("memo without me") << true << std::optional<qint64>() << "memoX";
        QTest::newRow("memo unanswered") << true << mine(ActorState::unknown) << "memo";
        QTest::newRow("meeting without me") << false << std::optional<qint64>() << "meetingX";
        QTest::newRow("meeting attending") << false << mine(ActorState::attending) << "meeting";
        QTest::newRow("meeting declined") << false << mine(ActorState::declined) << "meeting";
        QTest::newRow("meeting iffy") << false << mine(ActorState::iffy) << "meeting";
        QTest::newRow("meeting unanswered")
            << false << mine(ActorState::unknown) << "meeting_pending";
        QTest::newRow("meeting moved")
            << false << mine(ActorState::unknownMoved) << "meeting_pending";
        QTest::newRow("meeting by e-mail") << false << mine(ActorState::email) << "meeting_pending";
    }

    void eventThemeName()
    {
        QFETCH(bool, memo);
        QFETCH(std::optional<qint64>, state);
        QFETCH(QString, expected);
        ThemedEventStub event{memo, std::nullopt};
        // This asks whether there is a state, not whether it is non-zero, so a state with the
        // number 0 still gives the event an actor.
        if (state)
            event.actor = myActor(ActorState(*state));
        QCOMPARE(CalendarTheme::eventThemeName(event), expected);
        const CalendarTheme theme = CalendarTheme::create(CorvaneTheme::light());
        // Addresses are compared, not colours: looking up by event must lead to the very object
        // stored under the name, and an equal copy would fail. Both lookups therefore go to the
        // same theme object.
        QCOMPARE(&theme.eventTheme(event), &theme.eventTheme(expected));
    }

    void leftSideReplacesTheAlphaOnly()
    {
        // fromRgba() keeps the alpha, which the plain QColor constructor from a number would drop.
        // The 0x12 must give way to 0xE6 while 345678 stays; the second case shows a full alpha
        // being lowered as well.
        QCOMPARE(CalendarColors::leftSide(QColor::fromRgba(0x12345678)).rgba(), 0xE6345678u);
        QCOMPARE(CalendarColors::leftSide(QColor::fromRgba(0xFF000000)).rgba(), 0xE6000000u);
    }

    void holderNotifiesOnlyWhenTheThemeIsReplaced()
    {
        ThemeFixture themes;
        themes.setDark(false);
        auto &holder = CorvaneTheme::calendarTheme();
        const CalendarTheme *light = holder.value();
        QCOMPARE(light, &CorvaneTheme::getCalendarTheme());
        QCOMPARE(light->windowButtonColors().iconNormal.rgba(), 0xFF000000u);

        // The spy starts only after the mode was set to light, so that switch is not counted. Both
        // calls below then find the theme unchanged, return the same object and must stay silent.
        QSignalSpy replaced(&holder, &ChangeNotifier::changed);
        QCOMPARE(&CorvaneTheme::setCalendarTheme(), light);
        QCOMPARE(&CorvaneTheme::setCalendarTheme(), light);
        QCOMPARE(replaced.count(), 0);

        // To dark and back: the very same light theme again, two notifications.
        themes.setDark(true);
        QCOMPARE(replaced.count(), 1);
        const CalendarTheme *dark = holder.value();
        QVERIFY(dark != light);
        QCOMPARE(dark->windowButtonColors().iconNormal.rgba(), 0xFFFFFFFFu);
        themes.setDark(false);
        QCOMPARE(replaced.count(), 2);
        QCOMPARE(holder.value(), light);

        // The platform's brightness while the mode follows the system.
        themes.settings().setThemeMode(ThemeMode::system);
        // Following the system gives the light theme that is already in place, so the count stays
        // at 2. Only the change of brightness that comes next replaces it.
        QCOMPARE(replaced.count(), 2);
        themes.brightness().setDark(true);
        QCOMPARE(replaced.count(), 3);
        // The pointer from the earlier switch must come back, so the dark theme is kept and reused
        // just as the light one is, whichever way the mode was reached.
        QCOMPARE(holder.value(), dark);
        themes.brightness().setDark(false);
        QCOMPARE(holder.value(), light);
    }
};

// The class declares Q_OBJECT in a source file, so moc's output is included below, after the full
// class definition it relies on.
CORVANE_TEST_MAIN(TestCalendarTheme)
#include "tst_calendar_theme.moc"
