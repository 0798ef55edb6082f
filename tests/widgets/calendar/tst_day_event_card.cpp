/*
 * Builds day event cards from calendar Json and checks what they show, where it stands and what a
 * press or a screen reader does with it. A typical test fixes the clock, loads an event with
 * CalendarEvent::fromSite(), makes a card for its first day, and waits for the title before it
 * looks further. Helpers at the top turn a card into plain lists of part names, button labels or
 * layout faults that the data rows can state. Settings, clock and personas are shared by the
 * process, so they are set before the card is built, and cleanup() runs between rows.
 */
#include "support/fake_calendar.h"
#include "support/process_state.h"
#include "support/recording_navigator.h"
#include "support/session_fixture.h"
#include "support/squeezed_views.h"
#include "support/test_await.h"
#include "support/test_metatypes.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/persona_details_batch.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/cards/accept_buttons.h"
#include "widgets/calendar/cards/attendees.h"
#include "widgets/calendar/cards/day_event_card.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/people/avatar_with_name.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/countdown_timer.h"
#include "widgets/view/accessible_control.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/view_clock.h"

#include <QAccessible>

#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// Local times on a day of March 2031, far from today.
QDateTime cardAt(int hour, int minute = 0)
{
    return DateTimeEx::build(2031, 3, 10, hour, minute);
}

// A meeting of 10:00 to 11:00 with a project, a place, an agenda and three people: the user
// (17, with `myState`), the head 18 and 19, who last moved it.
Json cardMeeting(qint64 id, int myState = 100, const char *mover = "p-19")
{
    // Each person is given as id, state and involvement. The head has involvement 100, the other
    // two have 75. As states, 100 stands for attending, 25 for not answered yet and 0 for
    // declined, which is what callers choose from for the user.
    Json event =
        FakeCalendar::meeting(id, cardAt(10), cardAt(11),
                              {{FakeCalendar::me, myState, 75}, {"18", 100, 100}, {"19", 25, 75}});
    event["projectid"] = 7;
    event["projectname"] = "Harbour";
    event["location"] = "Pier 4";
    event["description"] = "Walk through the drawings";
    // A null mover leaves the field out of the event instead of storing an empty value.
    if (mover)
        event["lastmoved"] = mover;
    return event;
}

// Runs from midnight to the following midnight, so any hour of the 10th lies between its start and
// end. That lets a row ask at noon whether an all-day event counts as running.
Json cardAllDay(qint64 id)
{
    Json event = FakeCalendar::meeting(id, cardAt(0), DateTimeEx::build(2031, 3, 11));
    event["allday"] = true;
    return event;
}

// The names of what the card shows: its views by object name, the texts it draws itself, and
// "timeBand" when the slip stands below a band with the time.
QStringList namedParts(const DayEventCard &card)
{
    QStringList names;
    // The search goes through all levels, and named objects that are no widgets count as shown.
    // isHidden() tells only whether a view itself was hidden, so a named child inside a hidden
    // parent is still listed.
    for (const QObject *child : card.findChildren<QObject *>()) {
        const auto *view = qobject_cast<const QWidget *>(child);
        if (!child->objectName().isEmpty() && (!view || !view->isHidden()))
            names.append(child->objectName());
    }
    // Texts the card draws itself have no object to find, so they are asked for one by one and
    // listed under fixed names. A title may come from here or from a view named "title"; either
    // way the list holds "title".
    const QList<std::pair<DayEventCard::Text, const char *>> texts{
        {DayEventCard::Text::time, "cardTime"},       {DayEventCard::Text::title, "title"},
        {DayEventCard::Text::startDate, "startDate"}, {DayEventCard::Text::startTime, "startTime"},
        {DayEventCard::Text::duration, "duration"},   {DayEventCard::Text::agenda, "agenda"}};
    for (const auto &[text, name] : texts) {
        if (card.text(text))
            names.append(QLatin1String(name));
    }
    if (!card.faces().isEmpty())
        names.append(QStringLiteral("attendeePictures"));
    // Padding also pushes the slip down, so only a top beyond the padding means a band. With a top
    // padding of 0 and the slip at y 30, as in the hit area test, 30 > 0 reports "timeBand".
    const int top = card.options().padding ? card.options().padding->top() : 0;
    if (card.slipRect().top() > top)
        names.append(QStringLiteral("timeBand"));
    return names;
}

// Tests poll this to learn that the card has built its content. Looking for parts earlier could
// take a part that is still to come for one that is absent.
bool hasTitle(const DayEventCard &card)
{
    return card.text(DayEventCard::Text::title) ||
           card.findChild<QWidget *>(QStringLiteral("title"));
}

// The button that is on gets a star, so one list states order, wording and choice together, as in
// "Attending*", "Maybe", "Decline". Without reply buttons the list is empty, which lets a caller
// poll until they appear.
QStringList buttonLabels(const DayEventCard &card)
{
    QStringList labels;
    if (auto *buttons = card.findChild<AcceptButtons *>()) {
        for (PillBoxButton *button : buttons->buttons())
            labels.append(button->label()->text() +
                          (button->state() == PillBoxState::on ? QStringLiteral("*") : QString()));
    }
    return labels;
}

// Each value is one bit, so a row can join several in a single int: withNow | withTime is 4 + 8 =
// 12, and cardOptions() takes the bits apart again.
enum CardShow { withInviter = 1, withAccept = 2, withNow = 4, withTime = 8, withStart = 16 };

DayEventCard::Options cardOptions(int show)
{
    DayEventCard::Options options;
    options.showInviter = show & withInviter;
    options.showAccept = show & withAccept;
    options.showNow = show & withNow;
    options.showTime = show & withTime;
    // Unlike the other bits, this one sets a callback instead of a flag. An empty function is
    // enough, as the tests look at what the card shows once it has one; without the bit onStart
    // stays as the options were made.
    if (show & withStart)
        options.onStart = [] {};
    return options;
}

// Where a shown part of the card reaches past the card or past the slip, is squeezed, or covers
// another part: empty when the card shows every part whole.
QStringList misplacedParts(const DayEventCard &card)
{
    QStringList faults;
    const QRect cardRect = card.rect();
    QList<std::pair<QString, QRect>> parts;
    // Only direct children are compared. A deeper view lies inside its parent by nature, so a full
    // search would report every nested view as covering its own container.
    for (const QWidget *part : card.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // isVisibleTo() asks whether the part would show once the card does. Parts without a size
        // are left out as they take up no room.
        if (!part->isVisibleTo(&card) || part->size().isEmpty())
            continue;
        const QString name = QString::fromLatin1(part->metaObject()->className()) +
                             QLatin1Char(' ') + part->objectName();
        if (!cardRect.contains(part->geometry()))
            faults.append(name + QStringLiteral(" outside the card"));
        // The done strip and the busy corner lie over the slip on purpose.
        if (part->objectName() != QLatin1String("memoDoneStrip") &&
            part->objectName() != QLatin1String("cardCorner"))
            parts.append({name, part->geometry()});
    }
    // The texts are walked by number from 0 to 5, so a text added beyond these is checked only
    // once the bound grows. Faults carry the number too, as in "text 2".
    for (int i = 0; i < 6; ++i) {
        const auto which = DayEventCard::Text(i);
        const QRect box = card.textRect(which);
        if (!card.text(which) || box.isEmpty())
            continue;
        const QString name = QStringLiteral("text %1").arg(i);
        // The time is the one text that may stand outside the slip, since its band lies above it.
        // It still joins the list below, so a view or text that runs into it is reported.
        if (which != DayEventCard::Text::time && !card.slipRect().contains(box))
            faults.append(name + QStringLiteral(" outside the slip"));
        parts.append({name, box});
    }
    // Starting at a + 1 takes each pair once and spares a part the comparison with itself.
    // Touching is allowed: boxes covering x 0 to 9 and 10 to 19 share no pixel and do not
    // intersect.
    for (qsizetype a = 0; a < parts.size(); ++a) {
        for (qsizetype b = a + 1; b < parts.size(); ++b) {
            if (parts[a].second.intersects(parts[b].second))
                faults.append(parts[a].first + QStringLiteral(" covers ") + parts[b].first);
        }
    }
    faults += SqueezedViews::find(card);
    return faults;
}

} // namespace

// The event card: which parts it shows for the event, the display flags, the calendar filter
// and the time, and what its taps do.
class TestDayEventCard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init() { SessionFixture::provideSettings(); }
    // Qt Test runs this after every data row, failed ones included. The settings object outlives
    // the row, so without this a stored filter, its flags or the icon bar would decide what the
    // next card shows.
    void cleanup()
    {
        Settings &settings = Settings::instance();
        settings.setCalendarFilterType(CalendarFilterType::all);
        settings.calendarSet(false);
        settings.setShowIconBar(false);
        ProcessState::reset();
    }

    // Each row names parts that must be there and parts that must not. A part in neither list is
    // left open, so a row states only what its own case is about.
    void parts_data()
    {
        QTest::addColumn<Json>("event");
        QTest::addColumn<CalendarFilterType>("filter");
        QTest::addColumn<bool>("flagsOn");
        QTest::addColumn<int>("show");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        // These five follow the stored calendar flags, but only under the custom filter. The first
        // row stores the flags as off and still expects all five, because the filter "all"
        // overrides them.
        const QStringList flagParts = {"projectBox", "attendees", "duration", "attendeePictures",
                                       "agenda"};
        QTest::newRow("all: every flag-driven part whatever is stored")
            << cardMeeting(501) << CalendarFilterType::all << false << int(withTime) << cardAt(9)
            << (flagParts + QStringList{"title", "startTime", "timeBand", "cardTime"})
            << QStringList{"inviterLine", "acceptButtons", "timeTab", "endCountdown"};
        QTest::newRow("custom with every flag off: none of them")
            << cardMeeting(502) << CalendarFilterType::custom << false << 0 << cardAt(9)
            << QStringList{"title", "startTime", "locationIcon"}
            << (flagParts + QStringList{"timeBand", "startDate"});
        QTest::newRow("custom with every flag on")
            << cardMeeting(503) << CalendarFilterType::custom << true
            << int(withInviter | withAccept) << cardAt(9)
            << (flagParts + QStringList{"inviterLine", "acceptButtons", "startDate"})
            << QStringList{"timeBand"};
        QTest::newRow("before the start with a start callback: the countdown")
            << cardMeeting(504) << CalendarFilterType::all << false
            << int(withStart | withNow | withTime) << cardAt(9, 30)
            << QStringList{"startCountdown", "cardTime"} << QStringList{"timeTab", "endCountdown"};
        QTest::newRow("running, now allowed: the time tab and the end countdown")
            << cardMeeting(505) << CalendarFilterType::all << false
            << int(withStart | withNow | withTime) << cardAt(10, 30)
            << QStringList{"timeTab", "endCountdown", "timeBand"} << QStringList{"startCountdown"};
        // The row gives neither withNow nor withStart, so the end countdown is shown to need no
        // permission of its own: it is enough that 10:30 lies within the meeting. The time tab
        // does need withNow.
        QTest::newRow("running, now not allowed: the end countdown only")
            << cardMeeting(506) << CalendarFilterType::all << false << int(withInviter | withAccept)
            << cardAt(10, 30) << QStringList{"endCountdown"} << QStringList{"timeTab", "timeBand"};
        // The clock stands exactly on the end, 11:00. The end belongs to the running time, so the
        // countdown is still the one to the end.
        QTest::newRow("at its very end it still runs")
            << cardMeeting(507) << CalendarFilterType::all << false << int(withStart) << cardAt(11)
            << QStringList{"endCountdown"} << QStringList{"startCountdown", "timeBand"};
        // Noon lies within the event and withNow is given, yet neither the tab nor the end
        // countdown may appear: being all day outweighs the clock.
        QTest::newRow("all day: never running")
            << cardAllDay(508) << CalendarFilterType::all << false << int(withNow | withTime)
            << cardAt(12) << QStringList{"cardTime"} << QStringList{"timeTab", "endCountdown"};
        QTest::newRow("memo: its text as title, the done strip, no time row")
            << FakeCalendar::memo(509, cardAt(8), "Call", "Call the harbour office")
            << CalendarFilterType::all << false << 0 << cardAt(9)
            << QStringList{"title", "memoDoneStrip"}
            << QStringList{"timeRow", "attendees", "agenda"};
    }
    void parts()
    {
        QFETCH(Json, event);
        QFETCH(CalendarFilterType, filter);
        QFETCH(bool, flagsOn);
        QFETCH(int, show);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        Settings &settings = Settings::instance();
        // Flags and filter are stored before the card exists, so that its first build already
        // follows them.
        settings.calendarSet(flagsOn);
        settings.setCalendarFilterType(filter);
        // The card chooses its parts by this clock, so the override has to come first. It lasts as
        // long as this object, and being declared before the card it is also destroyed after it.
        ViewClock::Override clock(now);
        const auto loaded = CalendarEvent::fromSite(event);
        DayEventCard card(loaded->firstDay(), cardOptions(show));
        card.resize(500, 300);
        card.show();
        QTRY_VERIFY(hasTitle(card));
        const QStringList parts = namedParts(card);
        // The message names the part, since the row's name alone would not tell which entry of the
        // list failed.
        for (const QString &part : shown)
            QVERIFY2(parts.contains(part), qPrintable(part + " missing"));
        for (const QString &part : absent)
            QVERIFY2(!parts.contains(part), qPrintable(part + " shown"));
    }

    // A card as high as its width asks shows every part whole, also where a narrow day view or
    // a larger text scale wraps its agenda and its inviter line.
    void showsEveryPartWhole_data()
    {
        QTest::addColumn<Json>("event");
        QTest::addColumn<int>("show");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("textScale");
        Json meeting = cardMeeting(600, 100, "p-19");
        meeting["description"] = "Walk through the drawings, then agree the schedule for the "
                                 "second phase with the office.";
        // With state 25 the user has not answered, which makes this an open invitation. It borrows
        // the long agenda, so this case has to wrap its text as well.
        Json invitation = cardMeeting(601, 25, "p-19");
        invitation["description"] = meeting["description"];
        const Json memo = FakeCalendar::memo(602, cardAt(8), "Call",
                                             "Call the harbour office\nabout the second crane");
        const struct
        {
            const char *kind;
            Json event;
            int show;
            QDateTime now;
        } kinds[] = {
            {"running meeting with tab", meeting, withNow | withTime, cardAt(10, 20)},
            {"next meeting with countdown and inviter", meeting, withStart | withInviter | withTime,
             cardAt(9)},
            {"invitation", invitation, withInviter | withAccept, cardAt(9)},
            {"memo", memo, withTime, cardAt(9)},
        };
        // Four kinds, two widths and two text scales make sixteen rows. The narrow width with the
        // larger text is the tightest case, where lines wrap most and a height worked out wrongly
        // would show first.
        for (const auto &kind : kinds) {
            for (const int width : {300, 460}) {
                for (const double scale : {1.0, 1.5}) {
                    QTest::addRow("%s, %d wide, text x%.1f", kind.kind, width, scale)
                        << kind.event << kind.show << kind.now << width << scale;
                }
            }
        }
    }
    void showsEveryPartWhole()
    {
        QFETCH(Json, event);
        QFETCH(int, show);
        QFETCH(QDateTime, now);
        QFETCH(int, width);
        QFETCH(double, textScale);
        // Set before the card is made, so that its very first measurements use the row's text
        // scale.
        MediaQuery::root().setTextScaleFactor(textScale);
        ViewClock::Override clock(now);
        const auto loaded = CalendarEvent::fromSite(event);
        DayEventCard::Options options = cardOptions(show);
        options.padding = QMargins(12, 0, 12, 0);
        QWidget view;
        auto *column = new QVBoxLayout(&view);
        // Without margins the card gets the full width of the view, which is why the row's width
        // can be used for the expected height below. The side padding comes from the card's own
        // options.
        column->setContentsMargins(0, 0, 0, 0);
        auto *card = new DayEventCard(loaded->firstDay(), options);
        column->addWidget(card);
        // The stretch takes up what is left of the 1000 pixels. Without it the layout could pull
        // the card taller than it asks, and parts too large for the wanted height would go
        // unnoticed.
        column->addStretch(1);
        view.resize(width, 1000);
        view.show();
        QTRY_VERIFY(hasTitle(*card));
        // The layout may need more than one turn of the event loop to settle, so the height is
        // waited for. Positions are judged only after that, as parts still moving would give false
        // faults.
        QTRY_COMPARE(card->height(), card->heightForWidth(width));
        QCOMPARE(card->width(), width);
        const QStringList misplaced = misplacedParts(*card);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QStringLiteral("; "))));
    }

    // Who invited the user: the mover and the verb, the head's name when it is someone else;
    // nothing when the user moved it.
    void inviterLine_data()
    {
        QTest::addColumn<int>("myState");
        QTest::addColumn<QString>("mover");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<int>("names");
        // The user's state picks the verb: 25 reads as an invitation, 15 as a move. The count is
        // the number of people named: mover and head are two, a mover who is the head is one. The
        // spaces around the verb are part of the text compared.
        QTest::newRow("invited by another") << 25 << "p-19"
                                            << " invites you to " << 2;
        QTest::newRow("moved by another") << 15 << "p-19"
                                          << " moved " << 2;
        QTest::newRow("moved by the head") << 25 << "p-18"
                                           << " invites you to " << 1;
        QTest::newRow("moved by the user") << 25 << "p-17"
                                           << "" << 0;
    }
    void inviterLine()
    {
        QFETCH(int, myState);
        QFETCH(QString, mover);
        QFETCH(QString, verb);
        QFETCH(int, names);
        ViewClock::Override clock(cardAt(9));
        // The id is made from the row's own values, so no two rows load the same event: the four
        // rows give 520 + 25 + 2 = 547, then 537, 546 and 545.
        const auto event =
            CalendarEvent::fromSite(cardMeeting(520 + myState + names, myState, qPrintable(mover)));
        DayEventCard card(event->firstDay(), cardOptions(withInviter));
        card.show();
        QTRY_VERIFY(hasTitle(card));
        auto *line = card.findChild<QWidget *>(QStringLiteral("inviterLine"));
        // With the user as the mover the whole line must be missing, not just empty. The row is
        // finished at this point, so its verb is not compared.
        if (names == 0) {
            QVERIFY(!line);
            return;
        }
        QVERIFY(line);
        auto *verbText = line->findChild<StyledText *>(QStringLiteral("inviterVerb"));
        // A missing verb view is read as an empty text, so it fails the comparison with a clear
        // message instead of being dereferenced.
        QCOMPARE(verbText ? verbText->text() : QString(), verb);
        QCOMPARE(line->findChildren<AvatarWithName *>().size(), names);
    }

    // The reply buttons before and after the end, and which one is on.
    void replyButtons_data()
    {
        QTest::addColumn<int>("myState");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("labels");
        // "Undecided" is offered only to a user who has not answered; after an answer three
        // choices remain. The star comes from buttonLabels() and marks the choice that is on.
        QTest::newRow("pending, before")
            << 25 << cardAt(9) << QStringList{"Undecided*", "Attending", "Maybe", "Decline"};
        QTest::newRow("attending, before")
            << 100 << cardAt(9) << QStringList{"Attending*", "Maybe", "Decline"};
        // At 12:00 the meeting is over and the wording turns to the past. Not answered (25) and
        // maybe (75) now share "Undetermined", so there are three buttons whatever the state was.
        QTest::newRow("pending, after: one Undetermined")
            << 25 << cardAt(12) << QStringList{"Undetermined*", "Attended", "Did not attend"};
        QTest::newRow("maybe, after")
            << 75 << cardAt(12) << QStringList{"Attended", "Undetermined*", "Did not attend"};
        QTest::newRow("declined, after")
            << 0 << cardAt(12) << QStringList{"Attended", "Undetermined", "Did not attend*"};
    }
    void replyButtons()
    {
        QFETCH(int, myState);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, labels);
        ViewClock::Override clock(now);
        const auto event = CalendarEvent::fromSite(cardMeeting(540 + myState, myState));
        DayEventCard card(event->firstDay(), cardOptions(withAccept));
        card.resize(500, 300);
        card.show();
        QTRY_COMPARE(buttonLabels(card), labels);
    }

    // The attendee line draws each name in the look of its answer, and places the names once
    // per width however often the layout asks.
    void attendeeLine()
    {
        ViewClock::Override clock(cardAt(9));
        const QList<std::pair<int, const char *>> people{{17, "Ann"}, {18, "Bo"}, {19, "Cy"}};
        // The names are loaded before the event is made, so the line has three known people to
        // draw instead of marks for names still loading.
        for (const auto &[id, name] : people)
            Persona::shared(Json(id))->loadData(
                Json{{"version", 1}, {"ts", 10}, {"nickname", name}});
        // The user (Ann) declined, Bo attends, Cy has not answered.
        const auto event = CalendarEvent::fromSite(cardMeeting(590, 0));
        DayEventCard card(event->firstDay(), cardOptions(0));
        card.resize(400, 300);
        card.show();
        QTRY_VERIFY(card.findChild<Attendees *>());
        auto *line = card.findChild<Attendees *>();
        QTRY_COMPARE(line->text(), QStringLiteral("Ann, Bo, Cy"));
        QCOMPARE(line->accessibleName(), QStringLiteral("Ann, Bo, Cy"));
        const ThemeData &theme = CorvaneTheme::of(line);
        const QColor alert = theme.color(ColorRole::eventAttendeeAlert);
        const QColor plain = theme.color(ColorRole::eventCardAttendee);
        // The alert colour covers both a refusal and a missing answer: the first name (state 0)
        // and the third (state 25) have it. The strike-through is what marks the refusal.
        QCOMPARE(line->names()[0].color, alert);
        QVERIFY(line->names()[0].struck);
        QCOMPARE(line->names()[1].color, plain);
        QVERIFY(!line->names()[1].struck);
        QCOMPARE(line->names()[2].color, alert);
        QVERIFY(!line->names()[2].font.italic());

        // Laid out and painted: asking again at the same width places nothing anew.
        QTRY_VERIFY(line->width() > 0);
        // repaint() paints at once, so whatever the first painting has to place is counted before
        // the counter is read. Read earlier, the counter could grow later for a good reason and
        // fail the test.
        line->repaint();
        const int width = line->width();
        const int placements = line->placements();
        const int oneLine = line->heightForWidth(width);
        line->heightForWidth(width);
        line->repaint();
        QCOMPARE(line->placements(), placements);
        // Narrow, each name on its line: one placement more, kept as well.
        const int narrow = line->names()[1].size.width();
        QVERIFY(line->heightForWidth(narrow) >= 3 * oneLine);
        line->heightForWidth(narrow);
        // Going back to the first width is the real test. A line that remembered just one width
        // would place again here and end two higher; one that keeps both has added a single
        // placement for the narrow width.
        line->heightForWidth(width);
        QCOMPARE(line->placements(), placements + 1);
    }

    // A name still loading shows turning dots, which the line draws itself: a view per mark
    // was hidden and deleted when the person arrived, hundreds of them in one turn for a month
    // of cards. They turn while the line is shown, and stop when it is hidden or the person
    // has arrived, so no timer runs for a line nobody sees.
    void attendeeDotsTurnWhileANameLoads()
    {
        // With an hour's delay the details of person 81, whom no other test here loads, do not
        // arrive during the test. The name stays in its loading state until the batch is reset
        // below.
        PersonaDetailsBatch::instance().setDelay(std::chrono::hours(1));
        const auto event = CalendarEvent::fromSite(
            FakeCalendar::meeting(591, cardAt(10), cardAt(11),
                                  {{FakeCalendar::me, 100, 75}, {QStringLiteral("81"), 25, 75}}));
        DayEventCard card(event->firstDay(), cardOptions(0));
        card.resize(400, 300);
        card.show();
        // The card builds its line anew when the person arrives.
        const auto line = [&card]() -> Attendees * {
            // Replaced lines can still be children of the card for a while, so retired ones are
            // passed over. For the same reason the line is looked up afresh at each use: a pointer
            // kept from before could belong to a line already replaced.
            for (auto *shown : card.findChildren<Attendees *>()) {
                if (!RetiredViews::isRetired(shown))
                    return shown;
            }
            return nullptr;
        };
        // The order of the conditions matters: the line must exist and hold two names before the
        // second one is read.
        QTRY_VERIFY(line() && line()->names().size() == 2 && line()->names()[1].loading);
        QVERIFY(line()->findChildren<QWidget *>().isEmpty());
        QTRY_VERIFY(line()->dotsTurn());
        line()->hide();
        // Checked at once, without waiting: hiding and showing must stop and start the dots within
        // the call itself.
        QVERIFY(!line()->dotsTurn());
        line()->show();
        QVERIFY(line()->dotsTurn());

        // The person's load ends: the name stands without dots.
        PersonaDetailsBatch::instance().reset();
        QTRY_VERIFY(line() && !line()->names()[1].loading);
        QVERIFY(!line()->dotsTurn());
    }

    // What a press at a point of the card does: the slip opens the event, the done strip of a
    // memo turns it done, the time above the slip and the padding beside it do nothing.
    void hitAreas_data()
    {
        QTest::addColumn<Json>("event");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("pushed");
        QTest::addColumn<QString>("eventType");
        const Json meeting = cardMeeting(560);
        const Json memo = FakeCalendar::memo(561, cardAt(8), "Call", "Call the office");
        // The card is 400 wide with 12 of padding on each side and the band of 30 above.
        QTest::newRow("slip: the event's page") << meeting << QPoint(200, 60) << "/event/560"
                                                << "meeting";
        // The slip begins at x 12 and ends before the right padding: 400 - 12 = 388 is the first
        // pixel outside, so 387 is the last one in. Likewise y 31 lies just below the slip's top
        // at 30.
        QTest::newRow("slip's last pixel") << meeting << QPoint(387, 31) << "/event/560"
                                           << "meeting";
        QTest::newRow("time above the slip: nothing") << meeting << QPoint(200, 10) << ""
                                                      << "meeting";
        QTest::newRow("padding beside the slip: nothing") << meeting << QPoint(5, 60) << ""
                                                          << "meeting";
        QTest::newRow("memo's done strip: done, no page") << memo << QPoint(20, 60) << ""
                                                          << "memodone";
        Json otherMemo = memo;
        // A different id gives this row a memo of its own, as the row before turns memo 561 done.
        // The page's path holds the bare number: "p-562" leads to "/event/562".
        otherMemo["id"] = "p-562";
        QTest::newRow("memo beside the strip: its page")
            << otherMemo << QPoint(40, 60) << "/event/562"
            << "memo";
    }
    void hitAreas()
    {
        QFETCH(Json, event);
        QFETCH(QPoint, point);
        QFETCH(QString, pushed);
        QFETCH(QString, eventType);
        // Signed in to the double, which takes the memo's change.
        SessionFixture f;
        // The order counts: the sign-in is scripted and the event put into the double before the
        // session starts, so both are ready when the card later sends its change.
        f.scriptSignIn();
        FakeCalendar calendar(f.service);
        calendar.add(event);
        f.start();
        QVERIFY(!f.signIn());
        auto navigator = RecordingNavigator::install();
        ViewClock::Override clock(cardAt(9));
        const auto loaded = CalendarEvent::fromSite(event);
        DayEventCard::Options options = cardOptions(withTime);
        options.padding = QMargins(12, 0, 12, 0);
        DayEventCard card(loaded->firstDay(), options);
        card.resize(400, 200);
        card.show();
        QTRY_VERIFY(hasTitle(card));
        // The points of the rows hold only for this geometry, so the click waits until the slip
        // stands at 12, 30.
        QTRY_COMPARE(card.slipRect().topLeft(), QPoint(12, 30));
        // A simulated click goes straight to the widget it is given and is not passed down to a
        // child under the point. The test therefore finds that child itself and translates the
        // point into its coordinates; where there is none, the card takes the click.
        QWidget *target = card.childAt(point);
        QTest::mouseClick(target ? target : &card, Qt::LeftButton, {},
                          target ? target->mapFrom(&card, point) : point);
        QCOMPARE(navigator->pushed.size(), pushed.isEmpty() ? 0 : 1);
        if (!pushed.isEmpty())
            QCOMPARE(navigator->pushed.first().path, pushed);
        // Marking a memo done saves it, so the type is compared once no save is under way. In the
        // other rows nothing is being saved and the wait ends at once.
        QTRY_COMPARE(loaded->savingCount(), 0);
        QCOMPARE(loaded->eventType(), eventType);
    }

    // The card works out where its parts stand once per width, and lays each text out once
    // per width, however often the layout asks and it is painted.
    void laidOutOncePerWidth()
    {
        ViewClock::Override clock(cardAt(9));
        const auto event = CalendarEvent::fromSite(cardMeeting(565));
        QWidget view;
        auto *column = new QVBoxLayout(&view);
        auto *card = new DayEventCard(event->firstDay(), cardOptions(withTime));
        column->addWidget(card);
        column->addStretch(1);
        view.resize(420, 600);
        view.show();
        QTRY_VERIFY(hasTitle(*card));
        QTRY_VERIFY(card->width() > 0);
        card->repaint();
        // Read from the card and not taken as 420, because this column keeps its default margins
        // and leaves the card less room.
        const int width = card->width();
        const int layouts = card->layouts();
        const TextBlock *agenda = card->text(DayEventCard::Text::agenda);
        QVERIFY(agenda);
        const int agendaLayouts = agenda->layouts();
        // Asks and paints three times at a width already laid out. Both counters must stand still:
        // the card's for placing its parts and the agenda's for breaking its text into lines.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(card->heightForWidth(width), card->height());
            card->repaint();
        }
        QCOMPARE(card->layouts(), layouts);
        QCOMPARE(agenda->layouts(), agendaLayouts);
        // Narrower: the agenda wraps onto more lines, the card grows; both widths are kept.
        const int narrow = card->heightForWidth(200);
        QVERIFY(narrow > card->height());
        // Both widths are asked for again in turn. The first question at 200 cost one layout; if
        // only the latest width were kept, these two calls would add two more.
        card->heightForWidth(width);
        card->heightForWidth(200);
        QCOMPARE(card->layouts(), layouts + 1);
    }

    // Assistive technology sees the card as a button named by its title that opens the event,
    // and inside it the attendee line as a label with the names, the location's link and the
    // memo's done strip as a button it can press.
    void accessibleParts()
    {
        installAccessibleControls();
        SessionFixture f;
        f.scriptSignIn();
        FakeCalendar calendar(f.service);
        // A memo of one line: its text is that line and the empty line after it.
        Json memoData = FakeCalendar::memo(567, cardAt(8), "Call the office", "");
        // Only the memo goes into the double, because only the memo is changed and saved here. The
        // meeting is merely opened, and the recording navigator catches that.
        calendar.add(memoData);
        f.start();
        QVERIFY(!f.signIn());
        auto navigator = RecordingNavigator::install();
        ViewClock::Override clock(cardAt(9));
        // This is the one test that turns the icon bar on; cleanup() turns it off again.
        Settings::instance().setShowIconBar(true);
        for (const auto &[id, name] : QList<std::pair<int, const char *>>{{17, "Ann"}, {18, "Bo"}})
            Persona::shared(Json(id))->loadData(
                Json{{"version", 1}, {"ts", 10}, {"nickname", name}});
        Json meetingData = cardMeeting(566);
        meetingData["summary"] = "Site walk";
        // Replaces the three people of the usual meeting with the two whose names were loaded
        // above, so the attendee line reads exactly "Ann, Bo".
        meetingData["actors"] = Json::array(
            {Json{{"actorid", "p-17"}, {"state", 100}}, Json{{"actorid", "p-18"}, {"state", 100}}});
        const auto meeting = CalendarEvent::fromSite(meetingData);
        DayEventCard card(meeting->firstDay(), cardOptions(0));
        card.resize(400, 200);
        card.show();
        QTRY_VERIFY(hasTitle(card));
        QAccessibleInterface *cardFace = QAccessible::queryAccessibleInterface(&card);
        QCOMPARE(cardFace->role(), QAccessible::Button);
        QCOMPARE(cardFace->text(QAccessible::Name), QStringLiteral("Site walk"));
        // Lists everything below the given element level by level, each entry as the role's number
        // and the name. The element itself is left out. Comparing whole entries checks both at
        // once: the right text under the wrong role is not found.
        const auto tree = [](QAccessibleInterface *top) {
            QStringList found;
            QList<QAccessibleInterface *> open{top};
            while (!open.isEmpty()) {
                QAccessibleInterface *face = open.takeFirst();
                for (int i = 0; i < face->childCount(); ++i) {
                    QAccessibleInterface *child = face->child(i);
                    found << QStringLiteral("%1 %2")
                                 .arg(int(child->role()))
                                 .arg(child->text(QAccessible::Name));
                    open << child;
                }
            }
            return found;
        };
        const QString attendees = QStringLiteral("%1 Ann, Bo").arg(int(QAccessible::StaticText));
        // The tree is walked anew on each try, since the attendee line may join it later than the
        // title. The list used by the checks below is taken only after that.
        QTRY_VERIFY2(tree(cardFace).contains(attendees),
                     qPrintable(tree(cardFace).join(QStringLiteral("; "))));
        const QStringList children = tree(cardFace);
        QVERIFY2(std::any_of(children.cbegin(), children.cend(),
                             [](const QString &child) {
                                 return child.startsWith(QString::number(int(QAccessible::Link)));
                             }),
                 qPrintable(children.join(QStringLiteral("; "))));
        // The drawn privacy icon and pictures are parts of the card, found where they are drawn.
        const QString graphic = QString::number(int(QAccessible::Graphic)) + QLatin1Char(' ');
        QVERIFY2(children.contains(graphic + QStringLiteral("Can only be seen by event attendies")),
                 qPrintable(children.join(QStringLiteral("; "))));
        QVERIFY2(children.contains(graphic + QStringLiteral("Bo")),
                 qPrintable(children.join(QStringLiteral("; "))));
        // The picture on top, at the right end.
        const auto [person, face] = card.faces().last();
        // Accessibility works in screen coordinates, both for the point asked about and for the
        // rectangle returned, so the picture's place within the card is mapped before either is
        // compared.
        QAccessibleInterface *atFace = cardFace->childAt(card.mapToGlobal(face.center()).x(),
                                                         card.mapToGlobal(face.center()).y());
        QVERIFY(atFace);
        QCOMPARE(atFace->text(QAccessible::Name), person->displayName(true));
        QCOMPARE(atFace->rect(), QRect(card.mapToGlobal(face.topLeft()), face.size()));
        // Presses the card the way assistive technology does, without a mouse event, and expects
        // the same single page opened as a click on the slip would give.
        cardFace->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(navigator->pushed.size(), 1);

        const auto memo = CalendarEvent::fromSite(memoData);
        DayEventCard memoCard(memo->firstDay(), cardOptions(0));
        memoCard.resize(400, 200);
        memoCard.show();
        QTRY_VERIFY(hasTitle(memoCard));
        QAccessibleInterface *memoFace = QAccessible::queryAccessibleInterface(&memoCard);
        QCOMPARE(memoFace->text(QAccessible::Name), QStringLiteral("Call the office"));
        QAccessibleInterface *strip = nullptr;
        // Finds the strip by its spoken name among the card's direct children. If none has that
        // name the pointer stays null and the check below ends the test before it is used.
        for (int i = 0; i < memoFace->childCount(); ++i) {
            if (memoFace->child(i)->text(QAccessible::Name) == QLatin1String("Mark memo done"))
                strip = memoFace->child(i);
        }
        QVERIFY(strip);
        QCOMPARE(strip->role(), QAccessible::Button);
        strip->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(memo->savingCount(), 0);
        QCOMPARE(memo->eventType(), QStringLiteral("memodone"));
    }

    // The pictures of the countdowns say what the time counts to, read before the time.
    void countdownPictures_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("countdown");
        QTest::addColumn<QString>("picture");
        QTest::newRow("the hourglass before the start") << cardAt(9, 30) << "startCountdown"
                                                        << "Starts in";
        QTest::newRow("the clock while it runs") << cardAt(10, 30) << "endCountdown"
                                                 << "Ends in";
    }
    void countdownPictures()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, countdown);
        QFETCH(QString, picture);
        installAccessibleControls();
        ViewClock::Override clock(now);
        const auto loaded = CalendarEvent::fromSite(cardMeeting(580));
        // All three bits are given so that either row can get its countdown: the one before the
        // start comes with the callback, and the one while it runs appears by the time alone.
        DayEventCard card(loaded->firstDay(), cardOptions(withStart | withNow | withTime));
        card.resize(500, 300);
        card.show();
        QTRY_VERIFY(hasTitle(card));
        auto *timer = card.findChild<CountdownTimer *>(countdown);
        QVERIFY(timer);
        // What a screen reader finds under the countdown: the picture and the time.
        QStringList read;
        QList<QAccessibleInterface *> open{QAccessible::queryAccessibleInterface(timer)};
        while (!open.isEmpty()) {
            QAccessibleInterface *face = open.takeFirst();
            for (int i = 0; i < face->childCount(); ++i) {
                QAccessibleInterface *child = face->child(i);
                // Elements with the role Client are plain containers with nothing to read out, so
                // they are not listed, but their children are still visited.
                if (child->role() != QAccessible::Client)
                    read << QStringLiteral("%1 %2")
                                .arg(int(child->role()))
                                .arg(child->text(QAccessible::Name));
                open << child;
            }
        }
        // Exactly two entries, with both looked for below, means that nothing else is announced:
        // no bare icon without a name and no second copy of the time.
        QCOMPARE(read.size(), 2);
        QVERIFY2(read.contains(QStringLiteral("%1 %2").arg(int(QAccessible::Graphic)).arg(picture)),
                 qPrintable(read.join(QStringLiteral("; "))));
        QVERIFY2(read.contains(
                     QStringLiteral("%1 %2").arg(int(QAccessible::StaticText)).arg(timer->text())),
                 qPrintable(read.join(QStringLiteral("; "))));
    }

    // An unanswered memo: the watcher colours inside a red dashed outline.
    void unansweredMemoOutline()
    {
        Json memo = FakeCalendar::memo(570, cardAt(8), "Call", "Call the office");
        // A single actor, the user, with state 25: not answered yet. That is what brings the
        // outline, along with the fill colour compared below.
        memo["actors"] =
            Json::array({Json{{"actorid", "p-17"}, {"state", 25}, {"involvement", 75}}});
        ViewClock::Override clock(cardAt(9));
        const auto event = CalendarEvent::fromSite(memo);
        DayEventCard card(event->firstDay(), cardOptions(0));
        card.resize(300, 120);
        card.show();
        QTRY_VERIFY(hasTitle(card));
        QCOMPARE(card.look().theme.backgroundColor, 0xFFFFE599u);
        QVERIFY(card.look().outlined);
        // Only the slip is grabbed, so the picture's origin is the slip's corner and y 1 is the
        // second row from its top edge.
        const QImage picture = card.grab(card.slipRect()).toImage();
        // The middle of the top edge lies on the outline (a dash or a gap), the inside is filled.
        const int middle = picture.width() / 2;
        // Thirteen pixels around the middle are searched, so that a gap in the dashes at one point
        // does not matter. The limits leave room for smoothed edges yet shut out the fill:
        // 0xFFE599 has a green of 229, far above 150.
        bool red = false;
        for (int x = middle - 6; x <= middle + 6; ++x) {
            const QColor pixel = picture.pixelColor(x, 1);
            red = red || (pixel.red() > 200 && pixel.green() < 150);
        }
        QVERIFY(red);
        // Twenty pixels up from the bottom lies well inside the outline, where the plain fill must
        // show in exactly the colour of the look.
        QCOMPARE(picture.pixelColor(middle, picture.height() - 20).rgb(), QColor(0xFFFFE599).rgb());
    }

    // "memodone": no bar, no fold, but the strip that turns it back.
    void doneMemo()
    {
        Json memo = FakeCalendar::memo(580, cardAt(8), "Call", "Call the office");
        memo["type"] = "memodone";
        ViewClock::Override clock(cardAt(9));
        const auto event = CalendarEvent::fromSite(memo);
        DayEventCard card(event->firstDay(), cardOptions(0));
        card.show();
        // Waits for the strip itself and not for the title, because a memo that is already done
        // must still offer the way back.
        QTRY_VERIFY(card.findChild<QWidget *>(QStringLiteral("memoDoneStrip")));
        QVERIFY(!card.look().bar);
        QVERIFY(!card.look().fold);
    }
};

CORVANE_TEST_MAIN(TestDayEventCard)
#include "tst_day_event_card.moc"
