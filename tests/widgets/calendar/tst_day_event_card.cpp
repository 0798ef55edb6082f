#include "support/fake_calendar.h"
#include "support/process_state.h"
#include "support/recording_navigator.h"
#include "support/session_fixture.h"
#include "support/squeezed_views.h"
#include "support/test_await.h"
#include "support/test_metatypes.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/persona.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/cards/accept_buttons.h"
#include "widgets/calendar/cards/attendees.h"
#include "widgets/calendar/cards/day_event_card.h"
#include "widgets/calendar/cards/event_card_body.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/people/avatar_with_name.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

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
    Json event =
        FakeCalendar::meeting(id, cardAt(10), cardAt(11),
                              {{FakeCalendar::me, myState, 75}, {"18", 100, 100}, {"19", 25, 75}});
    event["projectid"] = 7;
    event["projectname"] = "Harbour";
    event["location"] = "Pier 4";
    event["description"] = "Walk through the drawings";
    if (mover)
        event["lastmoved"] = mover;
    return event;
}

Json cardAllDay(qint64 id)
{
    Json event = FakeCalendar::meeting(id, cardAt(0), DateTimeEx::build(2031, 3, 11));
    event["allday"] = true;
    return event;
}

QStringList namedParts(const QWidget &card)
{
    QStringList names;
    for (const QObject *child : card.findChildren<QObject *>()) {
        if (!child->objectName().isEmpty())
            names.append(child->objectName());
    }
    return names;
}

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

enum CardShow { withInviter = 1, withAccept = 2, withNow = 4, withTime = 8, withStart = 16 };

DayEventCard::Options cardOptions(int show)
{
    DayEventCard::Options options;
    options.showInviter = show & withInviter;
    options.showAccept = show & withAccept;
    options.showNow = show & withNow;
    options.showTime = show & withTime;
    if (show & withStart)
        options.onStart = [] {};
    return options;
}

// Where a shown part of the card reaches past the card or past the part it sits in, is squeezed,
// or where two rows of the content overlap: empty when the card shows every part whole.
QStringList misplacedParts(const DayEventCard &card)
{
    QStringList faults;
    const QRect cardRect = card.rect();
    for (const QWidget *part : card.findChildren<QWidget *>()) {
        if (!part->isVisibleTo(&card) || part->size().isEmpty())
            continue;
        const QString name = QString::fromLatin1(part->metaObject()->className()) +
                             QLatin1Char(' ') + part->objectName();
        const QRect inCard(part->mapTo(&card, QPoint()), part->size());
        if (!cardRect.contains(inCard))
            faults.append(name + QStringLiteral(" outside the card"));
        else if (!part->parentWidget()->rect().contains(part->geometry()))
            faults.append(name + QStringLiteral(" outside ") +
                          QString::fromLatin1(part->parentWidget()->metaObject()->className()));
    }
    faults += SqueezedViews::find(card);
    // The content is the slip's first part, under its corner and done strip.
    const QLayout *column =
        card.body()->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly)->layout();
    int rowsEnd = column->contentsRect().top();
    for (int i = 0; i < column->count(); ++i) {
        const QWidget *row = column->itemAt(i)->widget();
        if (!row || row->isHidden())
            continue;
        if (row->y() < rowsEnd)
            faults.append(QStringLiteral("row %1 overlaps the row above").arg(i));
        rowsEnd = row->geometry().bottom() + 1;
    }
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
    void cleanup()
    {
        Settings &settings = Settings::instance();
        settings.setCalendarFilterType(CalendarFilterType::all);
        settings.calendarSet(false);
        ProcessState::reset();
    }

    void parts_data()
    {
        QTest::addColumn<Json>("event");
        QTest::addColumn<CalendarFilterType>("filter");
        QTest::addColumn<bool>("flagsOn");
        QTest::addColumn<int>("show");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        const QStringList flagParts = {"projectBox", "attendees", "duration", "attendeePictures",
                                       "agenda"};
        QTest::newRow("all: every flag-driven part whatever is stored")
            << cardMeeting(501) << CalendarFilterType::all << false << int(withTime) << cardAt(9)
            << (flagParts + QStringList{"title", "startTime", "timeBand", "cardTime"})
            << QStringList{"inviterLine", "acceptButtons", "timeTab", "endCountdown"};
        QTest::newRow("custom with every flag off: none of them")
            << cardMeeting(502) << CalendarFilterType::custom << false << 0 << cardAt(9)
            << QStringList{"title", "startTime", "eventIconBar"}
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
        QTest::newRow("running, now not allowed: the end countdown only")
            << cardMeeting(506) << CalendarFilterType::all << false << int(withInviter | withAccept)
            << cardAt(10, 30) << QStringList{"endCountdown"} << QStringList{"timeTab", "timeBand"};
        QTest::newRow("at its very end it still runs")
            << cardMeeting(507) << CalendarFilterType::all << false << int(withStart) << cardAt(11)
            << QStringList{"endCountdown"} << QStringList{"startCountdown", "timeBand"};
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
        settings.calendarSet(flagsOn);
        settings.setCalendarFilterType(filter);
        ViewClock::Override clock(now);
        const auto loaded = CalendarEvent::fromSite(event);
        DayEventCard card(loaded->firstDay(), cardOptions(show));
        card.resize(500, 300);
        card.show();
        QTRY_VERIFY(card.findChild<QWidget *>(QStringLiteral("title")));
        const QStringList parts = namedParts(card);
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
        MediaQuery::root().setTextScaleFactor(textScale);
        ViewClock::Override clock(now);
        const auto loaded = CalendarEvent::fromSite(event);
        DayEventCard::Options options = cardOptions(show);
        options.padding = QMargins(12, 0, 12, 0);
        QWidget view;
        auto *column = new QVBoxLayout(&view);
        column->setContentsMargins(0, 0, 0, 0);
        auto *card = new DayEventCard(loaded->firstDay(), options);
        column->addWidget(card);
        column->addStretch(1);
        view.resize(width, 1000);
        view.show();
        QTRY_VERIFY(card->findChild<QWidget *>(QStringLiteral("title")));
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
        const auto event =
            CalendarEvent::fromSite(cardMeeting(520 + myState + names, myState, qPrintable(mover)));
        DayEventCard card(event->firstDay(), cardOptions(withInviter));
        card.show();
        QTRY_VERIFY(card.findChild<QWidget *>(QStringLiteral("inviterLine")));
        auto *line = card.findChild<QWidget *>(QStringLiteral("inviterLine"));
        auto *verbText = line->findChild<StyledText *>(QStringLiteral("inviterVerb"));
        QCOMPARE(verbText ? verbText->text() : QString(), verb);
        QCOMPARE(line->findChildren<AvatarWithName *>().size(), names);
    }

    // The reply buttons before and after the end, and which one is on.
    void replyButtons_data()
    {
        QTest::addColumn<int>("myState");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("pending, before")
            << 25 << cardAt(9) << QStringList{"Undecided*", "Attending", "Maybe", "Decline"};
        QTest::newRow("attending, before")
            << 100 << cardAt(9) << QStringList{"Attending*", "Maybe", "Decline"};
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
        QCOMPARE(line->names()[0].color, alert);
        QVERIFY(line->names()[0].struck);
        QCOMPARE(line->names()[1].color, plain);
        QVERIFY(!line->names()[1].struck);
        QCOMPARE(line->names()[2].color, alert);
        QVERIFY(!line->names()[2].font.italic());

        // Laid out and painted: asking again at the same width places nothing anew.
        QTRY_VERIFY(line->width() > 0);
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
        line->heightForWidth(width);
        QCOMPARE(line->placements(), placements + 1);
    }

    // A tap opens the event's page.
    void tapOpensTheEvent()
    {
        auto navigator = RecordingNavigator::install();
        ViewClock::Override clock(cardAt(9));
        const auto event = CalendarEvent::fromSite(cardMeeting(560));
        DayEventCard card(event->firstDay(), cardOptions(0));
        card.resize(400, 200);
        card.show();
        QTRY_VERIFY(card.findChild<QWidget *>(QStringLiteral("title")));
        QTest::mouseClick(card.body(), Qt::LeftButton, {}, QPoint(200, 40));
        QCOMPARE(navigator->pushed.size(), 1);
        QCOMPARE(navigator->pushed.first().path, QStringLiteral("/event/560"));
    }

    // An unanswered memo: the watcher colours inside a red dashed outline.
    void unansweredMemoOutline()
    {
        Json memo = FakeCalendar::memo(570, cardAt(8), "Call", "Call the office");
        memo["actors"] =
            Json::array({Json{{"actorid", "p-17"}, {"state", 25}, {"involvement", 75}}});
        ViewClock::Override clock(cardAt(9));
        const auto event = CalendarEvent::fromSite(memo);
        DayEventCard card(event->firstDay(), cardOptions(0));
        card.resize(300, 120);
        card.show();
        QTRY_VERIFY(card.findChild<QWidget *>(QStringLiteral("title")));
        QCOMPARE(card.body()->look().theme.backgroundColor, 0xFFFFE599u);
        QVERIFY(card.body()->look().outlined);
        const QImage picture = card.body()->grab().toImage();
        // The middle of the top edge lies on the outline (a dash or a gap), the inside is filled.
        const int middle = picture.width() / 2;
        bool red = false;
        for (int x = middle - 6; x <= middle + 6; ++x) {
            const QColor pixel = picture.pixelColor(x, 1);
            red = red || (pixel.red() > 200 && pixel.green() < 150);
        }
        QVERIFY(red);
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
        QTRY_VERIFY(card.findChild<QWidget *>(QStringLiteral("memoDoneStrip")));
        QVERIFY(!card.body()->look().bar);
        QVERIFY(!card.body()->look().fold);
    }
};

CORVANE_TEST_MAIN(TestDayEventCard)
#include "tst_day_event_card.moc"
