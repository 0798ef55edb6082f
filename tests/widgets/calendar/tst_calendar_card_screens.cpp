/*
 * Draws the calendar's cards, menus, options drawer and chat lines on two sheets and saves
 * pictures of them in light and dark. Events start as JSON from small helpers,
 * `CalendarEvent::fromSite` reads them, and the cards built on them are stacked in columns. The
 * fake service, people, settings and clock are set up before the first view is built; afterwards
 * the same views stay while the theme, filter and text scale change under them. A run fails when a
 * picture is not saved or a view is squeezed, while colours and looks are not compared with
 * anything.
 */
#include "support/fake_calendar.h"
#include "support/fake_service.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/screen_sheet.h"
#include "support/session_fixture.h"
#include "support/squeezed_views.h"
#include "support/theme_fixture.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/persona.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/cards/accept_line.h"
#include "widgets/calendar/cards/calendar_event_chat_line.h"
#include "widgets/calendar/cards/day_event_card.h"
#include "widgets/calendar/cards/event_card_body.h"
#include "widgets/calendar/menus/calendar_options_menu.h"
#include "widgets/calendar/menus/calendar_type_and_filter.h"
#include "widgets/controllers/chat_page_controller.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/styles/event_styles.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// The hours given here all fall on one day, which the clock override uses too, so an hour alone
// tells whether a meeting is past, running or still to come.
QDateTime screenAt(int hour, int minute = 0)
{
    return DateTimeEx::build(2031, 3, 10, hour, minute);
}

// Builds a one-hour meeting in which `myState` is the user's own answer; the captions below show
// 25 as pending and 0 as declined. Three more attendees have fixed states, so the attendee lists
// differ only in the user's entry. `mover` is an actor id such as "p-31", and null leaves
// `lastmoved` out of the JSON.
Json screenMeeting(qint64 id, const QString &summary, int myState, int hour,
                   const char *mover = nullptr)
{
    Json event = FakeCalendar::meeting(
        id, screenAt(hour), screenAt(hour + 1),
        {{FakeCalendar::me, myState, 75}, {"31", 100, 100}, {"32", 25, 75}, {"33", 0, 75}});
    event["summary"] = toStd(summary);
    event["projectid"] = 7;
    event["projectname"] = "Harbour renovation";
    event["location"] = "Pier 4, https://maps.example.com/pier4";
    event["description"] = "Walk through the drawings, then agree the schedule for the "
                           "second phase with the office.";
    if (mover)
        event["lastmoved"] = mover;
    return event;
}

// A column of cards as wide as the day view's.
QWidget *cardColumn(const QList<QWidget *> &cards)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Adding a card to the layout makes it a child of the column, which owns it from then on.
    for (QWidget *card : cards)
        layout->addWidget(card);
    column->setFixedWidth(460);
    return column;
}

// Makes one slip for each pair of card type and state, walking the enum tables, so a value added
// to either table gets its swatches with no change here.
QWidget *themeSwatches()
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setSpacing(6);
    int index = 0;
    for (const EventCardType type : enumTable<EventCardType>().all()) {
        for (const EventCardState state : enumTable<EventCardState>().all()) {
            const EventCardTheme &theme = cardThemeFor(type, state);
            auto *slip = new EventCardBody;
            slip->setLook(
                {theme, state == EventCardState::unaccepted, true, type == EventCardType::memo});
            auto *label = new StyledText(enumName(type) + QLatin1Char(' ') + enumName(state),
                                         theme.summaryStyle());
            auto *inside = new QVBoxLayout(slip);
            inside->setContentsMargins(12, 8, 12, 8);
            inside->addWidget(label);
            auto *description =
                new StyledText(QStringLiteral("description"), theme.descriptionStyle());
            inside->addWidget(description);
            // Four slips of 210 with three gaps of 6 take 858, which fits the sheet's 1000.
            slip->setFixedWidth(210);
            layout->addWidget(slip, index / 4, index % 4);
            ++index;
        }
    }
    return grid;
}

} // namespace

// Pictures of the calendar's cards, menus, options drawer and the event chat line.
class TestCalendarCardScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void screens()
    {
        // The service is declared first, so it outlives the views below that may ask it for
        // pictures.
        FakeService service;
        service.pointClientHere();
        // Ids 31 to 33 are the attendees that `screenMeeting` names, so their cards can show a
        // name and a face.
        const QList<std::tuple<int, QString, QColor>> people{
            {17, QStringLiteral("Ann Lee"), QColor(0xE5, 0x73, 0x73)},
            {31, QStringLiteral("Bo Marsh"), QColor(0x4D, 0xB6, 0xAC)},
            {32, QStringLiteral("Cy Okafor"), QColor(0x79, 0x86, 0xCB)},
            {33, QStringLiteral("Di Park"), QColor(0xFF, 0xB7, 0x4D)}};
        for (const auto &[id, name, color] : people) {
            // The persona names /images/p31.png while the service answers /images/p31-80x80.png,
            // so the drawn face is served only when the picture is asked for under its sized name.
            const QString face = QStringLiteral("p%1").arg(id);
            service.answerPath("/images/" + face + "-80x80.png",
                               FakeReply::text(ScreenCapture::facePicture(color, name.at(0))));
            Persona::shared(Json(id))->loadData(
                Json{{"version", 1},
                     {"ts", 10},
                     {"nickname", toStd(name)},
                     {"avatar", toStd("/images/" + face + ".png")}});
        }

        ThemeFixture themes;
        themes.setDark(false);
        Settings &settings = themes.settings();
        Provider::provideRoot(&settings);
        settings.setCalendarFilterType(CalendarFilterType::all);
        settings.setShowIconBar(true);
        // At 10:20 the meeting from 10 to 11 is running and the one at 12 is 1 hour 40 minutes
        // away, which gives the countdown something to show. The override stands until the slot
        // ends, so no picture depends on the real time of the run.
        ViewClock::Override clock(screenAt(10, 20));

        // A card takes one day of an event, so the event is read from its JSON and its first day
        // handed on. The card has no parent until a column adopts it.
        const auto card = [](const Json &event, DayEventCard::Options options) {
            return new DayEventCard(CalendarEvent::fromSite(event)->firstDay(), options);
        };
        DayEventCard::Options dayView;
        dayView.showNow = true;
        dayView.showTime = true;
        dayView.padding = QMargins(12, 0, 12, 0);
        DayEventCard::Options next = dayView;
        next.showInviter = true;
        next.onStart = [] {};
        DayEventCard::Options invite;
        invite.settings = EventSettingsData::allOn();
        invite.showInviter = true;
        invite.showAccept = true;

        Json memo = FakeCalendar::memo(711, screenAt(8), "Call",
                                       "Call the harbour office\n"
                                       "about the second crane");
        Json done = FakeCalendar::memo(712, screenAt(8), "Done", "Send the drawings");
        // The helper makes an open memo; overwriting the type is all that turns it into a done
        // one.
        done["type"] = "memodone";
        Json pendingMemo = FakeCalendar::memo(713, screenAt(8), "Pending", "Read the contract");
        pendingMemo["actors"] =
            Json::array({Json{{"actorid", "p-17"}, {"state", 25}, {"involvement", 75}}});
        // The end is midnight of the next day, so the event covers the whole of the 10th and no
        // hour of the 11th.
        Json allDay = FakeCalendar::meeting(714, screenAt(0), DateTimeEx::build(2031, 3, 11));
        allDay["allday"] = true;
        allDay["summary"] = "Harbour open day";
        Json other = FakeCalendar::meeting(715, screenAt(14), screenAt(15), {{"31", 100, 100}});
        other["summary"] = "Bo's review, the user only watches";
        Json unknown = FakeCalendar::meeting(716, screenAt(16), screenAt(17));
        unknown["type"] = "holiday";
        unknown["summary"] = "An event of another kind";

        ScreenSheet sheet(QStringLiteral("Calendar event cards"));
        // Registered with the theme manager because the loop changes the theme after the sheet is
        // filled.
        ThemeManager::instance().addWindow(&sheet);
        sheet.addBlock(
            QStringLiteral("Day view: running meeting with tab · next meeting with countdown "
                           "and inviter · all day · watched meeting · other kind"),
            cardColumn({card(screenMeeting(701, "Site walk", 100, 10), dayView),
                        card(screenMeeting(702, "Schedule with the office", 100, 12, "p-31"), next),
                        card(allDay, dayView), card(other, dayView), card(unknown, dayView)}));
        sheet.addBlock(
            QStringLiteral("Memos: open (bar, fold) · done · waiting for an answer "
                           "(watcher colours, dashed outline)"),
            cardColumn({card(memo, dayView), card(done, dayView), card(pendingMemo, dayView)}));
        sheet.addBlock(
            QStringLiteral("Invitations: pending (dashed outline, moved by Bo) · "
                           "declined"),
            cardColumn({card(screenMeeting(703, "Crane delivery", 25, 13, "p-31"), invite),
                        card(screenMeeting(704, "Budget", 0, 15, "p-32"), invite)}));
        sheet.addBlock(QStringLiteral("Every card theme: family × relation"), themeSwatches());

        ScreenSheet menus(QStringLiteral("Calendar menus and the event chat line"));
        ThemeManager::instance().addWindow(&menus);
        settings.setCalendarType(CalendarType::day);
        // The menus are built with day and next already chosen; the cards on the first sheet get
        // the filter all back in the loop.
        settings.setCalendarFilterType(CalendarFilterType::next);
        menus.addRow(QStringLiteral("Type and filter: upright · side by side"),
                     {new CalendarTypeAndFilterMenu(true), new CalendarTypeAndFilterMenu(false)});
        auto *drawer = new CalendarOptionsMenu;
        drawer->setFixedHeight(760);
        menus.addRow(QStringLiteral("Options drawer"), {drawer});
        ChatPageController controller;
        auto *line =
            new CalendarEventChatLine(CalendarEvent::fromSite(screenMeeting(
                                          705, "Site walk with the harbour office", 100, 10)),
                                      &controller);
        line->setFixedWidth(600);
        Json allDayLine = allDay;
        // A new id keeps this event apart from 714, which a card on the first sheet already shows.
        allDayLine["id"] = "p-706";
        auto *allDayChat =
            new CalendarEventChatLine(CalendarEvent::fromSite(allDayLine), &controller);
        allDayChat->setFixedWidth(600);
        menus.addRow(QStringLiteral("Event chat line: timed"), {line});
        menus.addRow(QStringLiteral("Event chat line: all day"), {allDayChat});

        // The cards grow and shrink with the filter and the text scale: each sheet takes the
        // height of its width as it is shown.
        const auto picture = [](ScreenSheet &view, const QString &screen, bool dark) {
            view.fitToWidth(1000);
            // A failing check leaves only this lambda, so the loop goes on to the next picture.
            // The squeeze test comes after the save, so the picture of a squeezed sheet is there
            // to look at.
            QVERIFY(!ScreenCapture::save(view, screen, dark).isEmpty());
            const QStringList squeezed = SqueezedViews::find(view);
            QVERIFY2(squeezed.isEmpty(), qPrintable(screen + QStringLiteral(": ") +
                                                    squeezed.join(QStringLiteral("; "))));
        };
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            // The cards under the filter all, also at a larger text scale; the menus showing
            // the next-meeting filter.
            settings.setCalendarFilterType(CalendarFilterType::all);
            QTest::qWait(300); // pictures settle
            picture(sheet, QStringLiteral("calendar_cards"), dark);
            MediaQuery::root().setTextScaleFactor(1.5);
            QTest::qWait(100);
            picture(sheet, QStringLiteral("calendar_cards_text150"), dark);
            // Back to 1 before the menus are drawn; left at 1.5 it would also enlarge the plain
            // cards of the dark round.
            MediaQuery::root().setTextScaleFactor(1);
            settings.setCalendarFilterType(CalendarFilterType::next);
            QTest::qWait(100);
            picture(menus, QStringLiteral("calendar_menus"), dark);
        }
    }
};

CORVANE_TEST_MAIN(TestCalendarCardScreens)
#include "tst_calendar_card_screens.moc"
