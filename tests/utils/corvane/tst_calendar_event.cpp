/*
 * Loads made-up service objects into CalendarEvent and checks what comes of them: the normalised
 * JSON, the day spans, the actors, the user's place in the event and the database row. Most tests
 * build an object with FakeCalendar::meeting, change a member or two and pass it to
 * CalendarRig::load, which updates the one shared event of that id; loading the same id again is
 * how a test changes an event. Days, personas and projects are shared objects too, so their
 * effects are read back through lookups. The later tests go through the fake service and cover
 * fetching, failed answers and signing out.
 */
#include "support/gateway_answer.h"
#include "support/json_print.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/calendar_commands.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/corvane/services/calendar_service.h"

#include "database/database.h"
#include "database/event_data.h"
#include "utils/extensions/json_kept_text.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QSignalSpy>
#include <QTest>

namespace {

// Marks a key that the normalised object must not hold.
const Json absentKey = "<absent>";

} // namespace

class TestCalendarEvent : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once for the whole class, before the first init(); what has to be fresh for a test
    // belongs in init() instead.
    void initTestCase() { SessionFixture::initProcess(); }
    // Runs before each data row too, so a row starts with a rig of its own. A failed QVERIFY here
    // makes Qt Test skip the test function, so no test runs without a signed-in session.
    void init()
    {
        rig = std::make_unique<CalendarRig>();
        QVERIFY(rig->signedIn);
    }
    // The old rig has to go here: assigning a new one in init() would construct it while the
    // previous rig was still alive.
    void cleanup() { rig.reset(); }

    void oneObjectPerIdentifier_data()
    {
        QTest::addColumn<Json>("id");
        QTest::newRow("p-1234") << Json("p-1234");
        QTest::newRow("P1234") << Json("P1234");
        QTest::newRow("1234") << Json(1234);
    }
    // The prefixed, the upper-case and the numeric form must lead to the same object, compared by
    // address. An event that was asked for but never loaded has the status pre, the invalid date
    // and the type "unknown".
    void oneObjectPerIdentifier()
    {
        QFETCH(Json, id);
        const auto reference = CalendarEvent::shared(Json(1234));
        const auto event = CalendarEvent::shared(id);
        QCOMPARE(event.data(), reference.data());
        QCOMPARE(event->id(), QStringLiteral("1234"));
        QCOMPARE(enumName(event->status()), enumName(ItemStatus::pre));
        QCOMPARE(event->startTime(), DateTimeEx::invalidDate());
        QCOMPARE(event->eventType(), QStringLiteral("unknown"));
    }

    // Each row: a server object and the keys it must have after normalisation.
    void normalisation_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");

        // Title and body are joined with a line feed, and the summary key is removed, not emptied.
        // The old "type" key goes as well, once its value is in "event_type".
        QTest::newRow("memo folds its title into the description")
            << Json{{"id", 1}, {"type", "memo"}, {"summary", "Title"}, {"description", "Body"}}
            << Json{{"event_type", "memo"},
                    {"description", "Title\nBody"},
                    {"summary", absentKey},
                    {"type", absentKey}};
        // A memo is folded even without a title, which leaves the leading line feed. A memodone is
        // folded just when it has a summary, so the next row keeps "Body" as it is.
        QTest::newRow("memo without summary")
            << Json{{"id", 1}, {"event_type", "memo"}, {"description", "Body"}}
            << Json{{"description", "\nBody"}, {"summary", absentKey}};
        QTest::newRow("memodone without summary is left")
            << Json{{"id", 1}, {"event_type", "memodone"}, {"description", "Body"}}
            << Json{{"description", "Body"}, {"summary", absentKey}};
        // The missing description counts as empty: "T", a line feed and nothing more.
        QTest::newRow("memodone with summary folds")
            << Json{{"id", 1}, {"event_type", "memodone"}, {"summary", "T"}}
            << Json{{"description", "T\n"}, {"summary", absentKey}};
        QTest::newRow("type only") << Json{{"id", 1}, {"type", "meeting"}}
                                   << Json{{"event_type", "meeting"}, {"type", absentKey}};
        // The key is still created, holding null, so later code finds it in the object.
        QTest::newRow("no type at all") << Json{{"id", 1}} << Json{{"event_type", nullptr}};
        // Zero as a number, zero as text and false all mean no project and become null. A real id
        // loses its prefix, so "p-42" becomes "42".
        QTest::newRow("projectid 0")
            << Json{{"id", 1}, {"projectid", 0}} << Json{{"projectid", nullptr}};
        QTest::newRow("projectid \"0\"")
            << Json{{"id", 1}, {"projectid", "0"}} << Json{{"projectid", nullptr}};
        QTest::newRow("projectid false")
            << Json{{"id", 1}, {"projectid", false}} << Json{{"projectid", nullptr}};
        QTest::newRow("projectid p-42")
            << Json{{"id", 1}, {"projectid", "p-42"}} << Json{{"projectid", "42"}};
        // Text is true when it is not empty, so "0" gives true, while the number 0 and "" give
        // false. A flag that did not come at all, here ispublic, is added as false.
        QTest::newRow("flags to booleans")
            << Json{{"id", 1}, {"allday", "0"}, {"deleted", 0}, {"haschat", ""}}
            << Json{{"allday", true}, {"deleted", false}, {"haschat", false}, {"ispublic", false}};
        // The letter before the dash does not matter, and a plain number becomes text, so ids can
        // be compared as strings afterwards.
        QTest::newRow("person ids lose their prefix")
            << Json{{"id", 1}, {"meid", "p-17"}, {"setby", "x-3"}, {"lastmoved", 23}}
            << Json{{"meid", "17"}, {"setby", "3"}, {"lastmoved", "23"}};
        QTest::newRow("markup becomes text, line feeds stay")
            << Json{{"id", 1},
                    {"summary", " <b>A &amp; B</b> "},
                    {"description", "Line 1\nLine <i>2</i>"},
                    {"projectname", "Alpha &lt;1&gt;"}}
            << Json{{"summary", "A & B"},
                    {"description", "Line 1\nLine 2"},
                    {"projectname", "Alpha <1>"}};
        // The list turns into an object keyed by the id without its prefix, and each entry stays
        // flat. Compare the next row, where the input is already a map and the values move under
        // "data".
        QTest::newRow("actor list keyed by person")
            << Json{{"id", 1},
                    {"actors", Json::array({Json{{"actorid", "p-17"}, {"state", 100}},
                                            Json{{"actorid", "p-23"}, {"state", 25}}})}}
            << Json{{"actors", Json{{"17", Json{{"actorid", "17"}, {"state", 100}}},
                                    {"23", Json{{"actorid", "23"}, {"state", 25}}}}}};
        QTest::newRow("actor map wraps its values")
            << Json{{"id", 1}, {"actors", Json{{"p-17", Json{{"state", 100}}}}}}
            << Json{{"actors", Json{{"17", Json{{"actorid", "17"}, {"data", {{"state", 100}}}}}}}};
        // "p-17" and "17" are the same person once the prefix is gone. The entry with state 0
        // replaces the one with state 100, but 17 still stands before 23.
        QTest::newRow("person named twice in the list keeps its first place and last entry")
            << Json{{"id", 1},
                    {"actors", Json::array({Json{{"actorid", "p-17"}, {"state", 100}},
                                            Json{{"actorid", "p-23"}, {"state", 25}},
                                            Json{{"actorid", "17"}, {"state", 0}},
                                            Json{{"actorid", "p-24"}}})}}
            << Json{{"actors", Json{{"17", Json{{"actorid", "17"}, {"state", 0}}},
                                    {"23", Json{{"actorid", "23"}, {"state", 25}}},
                                    {"24", Json{{"actorid", "24"}}}}}};
        QTest::newRow("person named twice in the map keeps its first place and last entry")
            << Json{{"id", 1},
                    {"actors", Json{{"p-23", Json{{"state", 25}}},
                                    {"17", Json{{"state", 100}}},
                                    {"23", Json{{"state", 0}}}}}}
            << Json{{"actors", Json{{"23", Json{{"actorid", "23"}, {"data", {{"state", 0}}}}},
                                    {"17", Json{{"actorid", "17"}, {"data", {{"state", 100}}}}}}}};
        // The number 5 is not an actor object, so the conversion stops there: 17 is kept and 23,
        // which follows, is lost. The object still counts as normalised.
        QTest::newRow("bad actor keeps those before it")
            << Json{{"id", 1},
                    {"actors",
                     Json::array({Json{{"actorid", "p-17"}}, 5, Json{{"actorid", "p-23"}}})}}
            << Json{{"actors", Json{{"17", Json{{"actorid", "17"}}}}}};
        // Text in place of the actors gives an empty object, so readers need not handle another
        // type.
        QTest::newRow("actors neither list nor map")
            << Json{{"id", 1}, {"actors", "x"}} << Json{{"actors", Json::object()}};
    }
    // Only the keys listed in a row are compared; other members that normalising adds or changes
    // do not fail the test.
    void normalisation()
    {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        // fixSiteData works on its argument in place and returns true when it did the work. The
        // "_fixed_" member it leaves behind marks the object as done.
        QVERIFY(CalendarEvent::fixSiteData(input));
        QCOMPARE(input["_fixed_"], Json(true));
        // A key that is missing reads as "<missing>", so a row that expects null fails when the
        // key is not there, instead of passing by accident.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (it.value() == absentKey)
                QVERIFY2(!input.contains(it.key()), it.key().c_str());
            else
                QCOMPARE(input.value(it.key(), Json("<missing>")), it.value());
        }
        // Normalised once: a second pass leaves the object alone.
        const Json once = input;
        // The second pass has to be refused: folding a memo or wrapping the actors of a map again
        // would spoil the data.
        QVERIFY(!CalendarEvent::fixSiteData(input));
        QCOMPARE(input, once);
    }

    // loadData gets an object that is already normalised, hence the call to fixSiteData first. The
    // second load brings equal data and must stay silent, so the signal count remains 1.
    void sameObjectTwiceNotifiesOnce()
    {
        Json object = FakeCalendar::meeting(12, CalendarRig::at(10, 9), CalendarRig::at(10, 10));
        CalendarEvent::fixSiteData(object);
        const auto event = CalendarEvent::shared(Json(12));
        QSignalSpy changed(event.data(), &Item::changed);
        event->loadData(object);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(enumName(event->status()), enumName(ItemStatus::ready));
        event->loadData(object);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(event->summary(), QStringLiteral("Meeting 12"));
        // Loading also enters the event in the day it falls on.
        QVERIFY(CalendarRig::dayHolds(CalendarRig::at(10), event->id()));
    }

    // A bad object is refused whole: the event keeps its data, spans, actors and status.
    void badObjectChangesNothing_data()
    {
        QTest::addColumn<Json>("bad");
        // The base lies on the 11th, while the event is first loaded on the 10th. If a refused
        // object were applied in part, the event would show up on the wrong day.
        Json base = FakeCalendar::meeting(12, CalendarRig::at(11, 9), CalendarRig::at(11, 10));
        Json noStart = base;
        noStart.erase("starttime");
        Json textStart = base;
        textStart["starttime"] = "soon";
        Json textState = base;
        textState["actors"][0]["state"] = "yes";
        Json floatRole = base;
        floatRole["actors"][0]["involvement"] = 1.5;
        // A hostile or broken answer: times no date can hold (converting them to whole
        // milliseconds would overflow, and no day could show the event).
        Json hugeStart = base;
        // This number is far outside the range of a 64-bit integer, so it has to be refused before
        // it is converted.
        hugeStart["starttime"] = 1e300;
        Json hugeEnd = base;
        // The largest signed 64-bit value converts without overflow, so here it is the limit on
        // the year that must catch it.
        hugeEnd["endtime"] = 9223372036854775807LL;
        Json beforeYearOne = base;
        // The year 1 begins at -62135596800000 ms in UTC; this is one millisecond earlier, just
        // past the lower limit.
        beforeYearOne["starttime"] = -62135596800001LL;
        QTest::newRow("no start") << noStart;
        QTest::newRow("start is text") << textStart;
        QTest::newRow("start beyond 64 bits") << hugeStart;
        QTest::newRow("end beyond the year 9999") << hugeEnd;
        QTest::newRow("start before the year 1") << beforeYearOne;
        QTest::newRow("state is text") << textState;
        QTest::newRow("involvement is not an integer") << floatRole;
    }
    void badObjectChangesNothing()
    {
        QFETCH(Json, bad);
        // Both objects have the id 12, so the bad one is aimed at the event that already holds
        // good data.
        const auto event = CalendarRig::load(
            FakeCalendar::meeting(12, CalendarRig::at(10, 9), CalendarRig::at(10, 10)));
        const Json before = event->data();
        // The refusal is an exception, and the checks below show that it comes before anything of
        // the event is changed.
        QVERIFY_THROWS_EXCEPTION(AnswerError, CalendarRig::load(bad));
        QCOMPARE(event->data(), before);
        QCOMPARE(event->startTime(), CalendarRig::at(10, 9));
        QVERIFY(CalendarRig::dayHolds(CalendarRig::at(10), event->id()));
        QVERIFY(!CalendarRig::dayHolds(CalendarRig::at(11), event->id()));
        QCOMPARE(event->actorList().size(), 1);
    }

    // Of four elements, the one without a start and the null are passed over, and the loading goes
    // on behind them: ids 1 and 3 remain. A single load throws for such an object; a list does
    // not.
    void badElementOfAListIsSkipped()
    {
        Json bad = FakeCalendar::meeting(2, CalendarRig::at(10, 9), CalendarRig::at(10, 10));
        bad.erase("starttime");
        const Json list = Json::array(
            {FakeCalendar::meeting(1, CalendarRig::at(10, 9), CalendarRig::at(10, 10)), bad,
             nullptr, FakeCalendar::meeting(3, CalendarRig::at(10, 11), CalendarRig::at(10, 12))});
        const qint64 arrival = 1'700'000'000'000;
        const auto loaded = CalendarEvent::fromSiteList(list, arrival);
        QCOMPARE(loaded.size(), 2);
        QVERIFY(loaded.contains(QStringLiteral("1")));
        QVERIFY(loaded.contains(QStringLiteral("3")));
        // Event 2 never received data, so its status is still pre.
        QCOMPARE(enumName(CalendarEvent::shared(Json(2))->status()), enumName(ItemStatus::pre));
        // The arrival time is written into the data of each event as "ts".
        QCOMPARE(loaded[QStringLiteral("1")]->data()["ts"], Json(arrival));

        // An update always counts as a change: every element gets a new arrival time.
        QSignalSpy changed(loaded[QStringLiteral("3")].data(), &Item::changed);
        // The element is the same as before; the later arrival alone makes the data differ, so the
        // signal fires. In sameObjectTwiceNotifiesOnce no arrival time changes and the second load
        // is silent.
        CalendarEvent::fromSiteList(Json::array({list[3]}), arrival + 1);
        QCOMPARE(changed.count(), 1);
    }

    void actorsAndPeople()
    {
        Json object = FakeCalendar::meeting(12, CalendarRig::at(10, 9), CalendarRig::at(10, 10),
                                            {{FakeCalendar::me, 100, 100}});
        // Missing numbers are read as 0, and 0 means declined for the state and view for the
        // involvement.
        object["actors"].push_back(Json{{"actorid", "p-23"}}); // no state, role
        // Neither number has an enumerator, so both become unknown. Written back, these are 25 and
        // -2, which is why the string below ends in "24,25,-2" and not in "24,42,99".
        object["actors"].push_back(Json{{"actorid", "p-24"}, {"state", 42}, {"involvement", 99}});
        const auto event = CalendarRig::load(object);
        const QList<Actor> actors = event->actorList();
        QCOMPARE(actors.size(), 3);
        QCOMPARE(actors[1].state(), ActorState::declined);
        QCOMPARE(actors[1].involvement(), ActorInvolvement::view);
        QCOMPARE(actors[2].state(), ActorState::unknown);
        QCOMPARE(actors[2].involvement(), ActorInvolvement::unknown);
        QCOMPARE(event->me()->personaId(), QStringLiteral("17"));
        QCOMPARE(event->actorsString(), QStringLiteral("17,100,100|23,0,0|24,25,-2"));
        QCOMPARE(event->headActor()->personaId(), QStringLiteral("17"));
        // People not known yet are asked for; the event notifies again once they arrive.
        QSignalSpy changed(event.data(), &Item::changed);
        // Person 23 is requested from the fake service, and the answer needs the event loop;
        // QTRY_VERIFY keeps it running until the persona is there.
        QTRY_VERIFY(!Persona::shared(Json(23))->isLoading());
        QTRY_VERIFY(changed.count() >= 1);
    }

    // The four actors are chosen so that each falls into another group: 17 attends, 23 has not
    // answered, 24 declined and 25 watches.
    void priorityOrderFollowsTheActors()
    {
        Json object = FakeCalendar::meeting(12, CalendarRig::at(10, 9), CalendarRig::at(10, 10),
                                            {{FakeCalendar::me, 100, 100},
                                             {QStringLiteral("23"), 25, 75},
                                             {QStringLiteral("24"), 0, 50},
                                             {QStringLiteral("25"), 100, 10}});
        const auto event = CalendarRig::load(object);
        QStringList order;
        for (const Actor &actor : event->priorityActorList())
            order.append(actor.personaId());
        // Watchers first, then those who answered, then declined, then unanswered.
        QCOMPARE(order, (QStringList{"25", "17", "24", "23"}));
        QStringList attendees;
        for (const Actor &actor : event->sortedAttendees())
            attendees.append(actor.personaId());
        // Answers do not count in this order: 23, unanswered, stands second here but last in the
        // priority list.
        QCOMPARE(attendees, (QStringList{"17", "23", "24", "25"}));

        // The new list replaces the four actors. The priority list was already read once above, so
        // an order remembered from then would show up here.
        object["actors"] =
            Json::array({Json{{"actorid", "p-30"}, {"state", 100}, {"involvement", 100}}});
        CalendarRig::load(object);
        QCOMPARE(event->priorityActorList().size(), 1);
        QCOMPARE(event->priorityActorList().first().personaId(), QStringLiteral("30"));
    }

    // What the cards and the invitations read of the user's place in an event.
    void userPlace_data()
    {
        // The numbers for state and involvement are those the service sends: 100, 25, 15 and 0 are
        // attending, unanswered, moved and declined; 100, 75, 50, 10 and 0 go from head down to
        // viewer.
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("involvement");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<EventCardState>("cardState");
        QTest::addColumn<bool>("invite");
        QTest::addColumn<bool>("canEdit");

        QTest::newRow("head, attending") << "meeting" << 100 << 100 << false << "meeting"
                                         << EventCardState::accepted << false << true;
        // Being required is enough to edit a meeting; the optional actor in the next row is
        // invited as well but may not edit.
        QTest::newRow("required, unanswered") << "meeting" << 25 << 75 << false << "meeting_pending"
                                              << EventCardState::unaccepted << true << true;
        QTest::newRow("optional, moved") << "meeting" << 15 << 50 << false << "meeting_pending"
                                         << EventCardState::unaccepted << true << false;
        // Declining makes the user a mere watcher of the card and ends the invitation.
        QTest::newRow("optional, declined") << "meeting" << 0 << 50 << false << "meetingX"
                                            << EventCardState::watcher << false << false;
        // The card shows a watcher, yet the missing answer still makes it an invitation, so the
        // two results cannot be derived from each other.
        QTest::newRow("watcher, unanswered") << "meeting" << 25 << 10 << false << "meetingX"
                                             << EventCardState::watcher << true << false;
        // Deletion overrides the card state and the invitation, while the theme and the right to
        // edit stay as they were for the required actor.
        QTest::newRow("deleted invitation") << "meeting" << 25 << 75 << true << "meeting_pending"
                                            << EventCardState::deleted << false << true;
        // A memo is never an invitation in these rows, even unanswered, and both an optional actor
        // and a viewer may edit it.
        QTest::newRow("memo, taking part")
            << "memo" << 25 << 50 << false << "memo" << EventCardState::unaccepted << false << true;
        QTest::newRow("memo, viewer") << "memodone" << 100 << 0 << false << "memoX"
                                      << EventCardState::watcher << false << true;
        // Any type that is neither meeting nor memo takes the theme of a meeting but is no
        // invitation; its card type is error.
        QTest::newRow("other type") << "task" << 25 << 100 << false << "meeting_pending"
                                    << EventCardState::unaccepted << false << true;
    }
    void userPlace()
    {
        QFETCH(QString, type);
        QFETCH(int, state);
        QFETCH(int, involvement);
        QFETCH(bool, deleted);
        Json object = FakeCalendar::meeting(12, CalendarRig::at(10, 9), CalendarRig::at(10, 10),
                                            {{FakeCalendar::me, state, involvement}});
        object["type"] = toStd(type);
        object["deleted"] = deleted;
        const auto event = CalendarRig::load(object);
        QTEST(event->themeName(), "theme");
        QTEST(event->cardState(), "cardState");
        QTEST(event->isInvite(), "invite");
        QTEST(event->canEdit(), "canEdit");
        // memo and memodone share one card type, hence the test on the start of the name.
        QCOMPARE(event->cardType(), type == QLatin1String("meeting") ? EventCardType::event
                                    : type.startsWith(QLatin1String("memo"))
                                        ? EventCardType::memo
                                        : EventCardType::error);
    }

    // The only actor is person 23, so me() is empty. The methods that ask for the user's place
    // must cope with that and treat the user as a watcher without rights.
    void notAmongTheActors()
    {
        Json object = FakeCalendar::meeting(12, CalendarRig::at(10, 9), CalendarRig::at(10, 10),
                                            {{QStringLiteral("23"), 100, 100}});
        const auto event = CalendarRig::load(object);
        QVERIFY(!event->me());
        QVERIFY(!event->canEdit());
        QVERIFY(!event->isInvite());
        QCOMPARE(event->themeName(), QStringLiteral("meetingX"));
        QCOMPARE(event->cardState(), EventCardState::watcher);
    }

    // The limit is exclusive: 71 hours after the end the event is still kept, at exactly 72 hours
    // it is not. The last two rows end an hour in the future, so their age cannot be the reason
    // for dropping them.
    void keptInTheTableForThreeDays_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("endedSecsAgo");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("save");
        const qint64 hour = 3600;
        QTest::newRow("ended 2 d 23 h ago") << "meeting" << 71 * hour << false << true;
        QTest::newRow("ended 3 d ago") << "meeting" << 72 * hour << false << false;
        QTest::newRow("in the future") << "meeting" << -1000 * hour << false << true;
        QTest::newRow("memo ended 1 d ago") << "memodone" << 24 * hour << false << true;
        QTest::newRow("deleted") << "meeting" << -hour << true << false;
        QTest::newRow("type not kept") << "task" << -hour << false << false;
    }
    void keptInTheTableForThreeDays()
    {
        QFETCH(QString, type);
        QFETCH(qint64, endedSecsAgo);
        QFETCH(bool, deleted);
        // A fixed time is passed in, since a row exactly on the limit would be unreliable against
        // the running clock.
        const QDateTime now = CalendarRig::at(20, 12);
        // A negative number of seconds moves the end into the future: -1000 hours ago is 1000
        // hours ahead.
        const QDateTime end = now.addSecs(-endedSecsAgo);
        Json object = FakeCalendar::meeting(12, end.addSecs(-3600), end);
        object["type"] = toStd(type);
        object["deleted"] = deleted;
        const auto event = CalendarRig::load(object);
        QTEST(event->shouldSaveToDatabase(now), "save");
        // The record for the table must carry the same decision as the method.
        QCOMPARE(event->record(now).shouldSaveToDatabase, event->shouldSaveToDatabase(now));
    }

    void loadedMeetingReachesTheTable()
    {
        // This test needs the real clock: a start an hour from now makes the event one to notify
        // about.
        const QDateTime start = QDateTime::currentDateTime().addSecs(3600);
        const auto event = CalendarRig::load(FakeCalendar::meeting(77, start, start.addSecs(1800)));
        QVERIFY(event->shouldNotify());
        Database &db = Database::instance();
        std::vector<EventData> rows;
        // The row is written some time after the load, so the query is repeated until it appears.
        // The assignment sits inside the condition to keep the last result for the two checks
        // below.
        QTRY_VERIFY((rows = await(db.getNotifyEvents(start, start.addSecs(60)))).size() == 1);
        QCOMPARE(rows.front().id, QStringLiteral("77"));
        QCOMPARE(rows.front().summary, QStringLiteral("Meeting 77"));
    }

    // Each row lists, date by date, whether the span of that date is all-day; the length of the
    // list is the number of spans.
    void spans_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QList<bool>>("allDaySpans");

        QTest::newRow("across midnight") << CalendarRig::at(10, 22) << CalendarRig::at(11, 2)
                                         << false << QList<bool>{false, false};
        // An end at midnight does not reach into the new date, so from the 10th to the 11th is one
        // span.
        QTest::newRow("all-day, one date")
            << CalendarRig::at(10) << CalendarRig::at(11) << true << QList<bool>{true};
        // The object is not marked all-day, but it covers three dates fully, and each span is
        // all-day for that reason.
        QTest::newRow("midnight to midnight, three dates")
            << CalendarRig::at(10) << CalendarRig::at(13) << false << QList<bool>{true, true, true};
        // The first and last dates are covered in part and the 11th in full, which gives false,
        // true, false.
        QTest::newRow("9:00 on the 10th to 11:00 on the 12th")
            << CalendarRig::at(10, 9) << CalendarRig::at(12, 11) << false
            << QList<bool>{false, true, false};
        // An end before the start gives no spans, but the object is accepted and not refused.
        QTest::newRow("end before start")
            << CalendarRig::at(10, 9) << CalendarRig::at(10, 8) << false << QList<bool>{};
    }
    void spans()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);
        QFETCH(QList<bool>, allDaySpans);
        Json object = FakeCalendar::meeting(12, start, end);
        object["allday"] = allDay;
        const auto event = CalendarRig::load(object);
        QList<bool> kinds;
        // Starts at the date of the event and moves on by one per span, which shows that the spans
        // are in order and leave out no date.
        QDateTime date = Day::dateOf(start);
        for (const DayEvent &span : *event->dayEvents()) {
            kinds.append(span.allday);
            QCOMPARE(Day::dateOf(span.startTime), date);
            QVERIFY(CalendarRig::dayHolds(date, event->id()));
            date = DateTimeEx::nextDay(date);
        }
        QCOMPARE(kinds, allDaySpans);
        // With no spans, firstDay() falls back to a span built from the raw start and end, and no
        // day holds the event.
        if (allDaySpans.isEmpty()) {
            QVERIFY(!CalendarRig::dayHolds(start, event->id()));
            QCOMPARE(event->firstDay(), (DayEvent{event->id(), start, end, false}));
        } else {
            QCOMPARE(event->firstDay().startTime, start);
        }
    }

    void movingAnEventMovesItsSpan()
    {
        Json object = FakeCalendar::meeting(12, CalendarRig::at(10, 9), CalendarRig::at(10, 10));
        const auto event = CalendarRig::load(object);
        // The spies are set after the first load, so what they count comes from the move. Both
        // days have to signal: one loses the event and the other gains it.
        QSignalSpy tenth(Day::shared(CalendarRig::at(10)).data(), &Item::changed);
        QSignalSpy eleventh(Day::shared(CalendarRig::at(11)).data(), &Item::changed);
        object["starttime"] = CalendarRig::at(11, 9).toMSecsSinceEpoch();
        object["endtime"] = CalendarRig::at(11, 10).toMSecsSinceEpoch();
        CalendarRig::load(object);
        QVERIFY(!CalendarRig::dayHolds(CalendarRig::at(10), event->id()));
        QVERIFY(CalendarRig::dayHolds(CalendarRig::at(11), event->id()));
        QVERIFY(tenth.count() >= 1);
        QVERIFY(eleventh.count() >= 1);

        // A deleted event keeps its spans but is in no day, and is not new.
        object["deleted"] = true;
        // The object says "new" on purpose: deletion has the last word, so isNew() is still false.
        object["new"] = true;
        CalendarRig::load(object);
        QCOMPARE(event->dayEvents()->size(), 1);
        QVERIFY(!CalendarRig::dayHolds(CalendarRig::at(11), event->id()));
        QVERIFY(!event->isNew());
    }

    void anEventOverYearsMakesNoDayPerDate()
    {
        // From 1970 to 9999 one span per date would be about 2.9 million days.
        const auto before = CalendarRig::at(10);
        QVERIFY(Day::shared(before)); // a day that exists before the event loads
        // The number of days is taken just before the load; the comparison afterwards shows that
        // loading created none.
        const qsizetype days = Day::allDays().size();
        Json object = FakeCalendar::meeting(12, DateTimeEx::build(1970, 1, 1, 9),
                                            DateTimeEx::build(9999, 12, 31, 10));
        const auto event = CalendarRig::load(object);
        QCOMPARE(Day::allDays().size(), days);
        // An event this long has no list of spans, so callers must check dayEvents() before they
        // use it. firstDay() still gives the real start.
        QVERIFY(!event->dayEvents());
        QCOMPARE(event->firstDay().startTime, DateTimeEx::build(1970, 1, 1, 9));

        // The days that exist and those made later hold their span, all-day in between.
        QVERIFY(CalendarRig::dayHolds(before, event->id()));
        // No day for this date was asked for before the load, so its span has to be worked out
        // when the day is made.
        const QDateTime later = DateTimeEx::build(5000, 6, 1);
        QVERIFY(CalendarRig::dayHolds(later, event->id()));
        QVERIFY(Day::shared(later)->dayEventMap().value(event->id()).allday);
        const QDateTime lastDay = DateTimeEx::build(9999, 12, 31);
        // The last date runs from midnight to 10:00, so its span is not all-day, unlike those in
        // between.
        QCOMPARE(Day::shared(lastDay)->dayEventMap().value(event->id()),
                 (DayEvent{event->id(), lastDay, DateTimeEx::build(9999, 12, 31, 10), false}));
        // The day before the start must stay empty, or days made later would take in events
        // outside their range.
        QVERIFY(!CalendarRig::dayHolds(DateTimeEx::build(1969, 12, 31), event->id()));

        // Moved into one day, it leaves all the others.
        object["starttime"] = CalendarRig::at(11, 9).toMSecsSinceEpoch();
        object["endtime"] = CalendarRig::at(11, 10).toMSecsSinceEpoch();
        CalendarRig::load(object);
        QVERIFY(!CalendarRig::dayHolds(before, event->id()));
        QVERIFY(!CalendarRig::dayHolds(later, event->id()));
        QVERIFY(CalendarRig::dayHolds(CalendarRig::at(11), event->id()));
        QCOMPARE(event->dayEvents()->size(), 1);

        // Back to years and then deleted: in no day, also none made afterwards.
        object["endtime"] = DateTimeEx::build(9999, 12, 31, 10).toMSecsSinceEpoch();
        CalendarRig::load(object);
        QVERIFY(CalendarRig::dayHolds(later, event->id()));
        object["deleted"] = true;
        CalendarRig::load(object);
        QVERIFY(!CalendarRig::dayHolds(later, event->id()));
        // The year 6000 was not asked for before, so this day is made after the deletion and must
        // not pick the event up.
        QVERIFY(!CalendarRig::dayHolds(DateTimeEx::build(6000, 1, 1), event->id()));
    }

    // All rows but the last are ways to say that there is no project.
    void publicOnlyWithAProject_data()
    {
        QTest::addColumn<Json>("projectid");
        QTest::addColumn<bool>("isPublic");
        QTest::newRow("0") << Json(0) << false;
        QTest::newRow("\"0\"") << Json("0") << false;
        QTest::newRow("false") << Json(false) << false;
        QTest::newRow("none") << Json() << false;
        QTest::newRow("p-42") << Json("p-42") << true;
    }
    void publicOnlyWithAProject()
    {
        QFETCH(Json, projectid);
        Json object = FakeCalendar::meeting(12, CalendarRig::at(10, 9), CalendarRig::at(10, 10));
        object["projectid"] = projectid;
        object["projectname"] = "R&amp;D &lt;one&gt;";
        // The object claims to be public in every row, so the result depends on the project id
        // alone.
        object["ispublic"] = true;
        const auto event = CalendarRig::load(object);
        QTEST(event->isPublic(), "isPublic");
        QCOMPARE(event->projectId().has_value(), event->isPublic());
        // The shared project of the identifier, named by the event (its name read as HTML once).
        const auto project = event->project();
        // The project exists exactly when the event is public; without an id, project() gives
        // nothing and the checks below are skipped.
        QCOMPARE(bool(project), event->isPublic());
        if (project) {
            // The object is the one that a search by id finds, not a copy, and the event passed
            // its own project name on to it with the HTML entities decoded.
            QCOMPARE(project, Project::find(QStringLiteral("42")));
            QCOMPARE(project->name(), std::optional<QString>(QStringLiteral("R&D <one>")));
            QCOMPARE(event->project(), project);
        }
    }

    // The event lasts from 14:00 to 15:00 on the 10th, and the times around it probe the limits.
    // At 14:30 it has begun and is no longer later today; on the 9th it is not today.
    void timesOfTheDay()
    {
        const QDateTime noon = CalendarRig::at(10, 12);
        Json object = FakeCalendar::meeting(12, CalendarRig::at(10, 14), CalendarRig::at(10, 15));
        auto event = CalendarRig::load(object);
        QVERIFY(event->isLaterToday(noon));
        QVERIFY(!event->isLaterToday(CalendarRig::at(10, 14, 30)));
        QVERIFY(!event->isLaterToday(CalendarRig::at(9, 23)));
        QVERIFY(event->isOngoing(CalendarRig::at(10, 14, 30)));
        // The end is exclusive: at 15:00 sharp the event is no longer ongoing, and isAfter() is
        // already true.
        QVERIFY(!event->isOngoing(CalendarRig::at(10, 15)));
        QVERIFY(event->isAfter(CalendarRig::at(10, 15)));
        QCOMPARE(event->duration(), std::chrono::milliseconds(3600 * 1000));

        // All-day events and memos have no time of day to wait for, so neither is later today even
        // with the same start.
        object["allday"] = true;
        QVERIFY(!CalendarRig::load(object)->isLaterToday(noon));
        object["allday"] = false;
        object["type"] = "memo";
        QVERIFY(!CalendarRig::load(object)->isLaterToday(noon));
    }

    // The chat link is built from the number of the event, so the prefix has to be gone; it works
    // on an event without loaded data.
    void chatKey()
    {
        const auto event = CalendarEvent::shared(Json("p-1234"));
        QCOMPARE(event->linkId(), LinkId(LinkType::planner, 1234));
    }

    void fetchingOneEvent()
    {
        rig->calendar.add(
            FakeCalendar::meeting(40, CalendarRig::at(10, 9), CalendarRig::at(10, 10)));
        const auto event = CalendarEvent::shared(Json(40));
        // Both fetches start before the event loop runs again, so the second finds the first one
        // under way. It joins that one instead of sending another command, and both report true.
        auto first = startTask(event->getFromSite());
        auto second = startTask(event->getFromSite());
        QVERIFY(event->fetching());
        QTRY_VERIFY(first->done && second->done);
        QCOMPARE(first->value, std::optional(true));
        QCOMPARE(second->value, std::optional(true));
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.get")).size(), 1);
        // The command carries the id with its prefix, although the event keeps it as "40".
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.get")).first()["id"], Json("p-40"));
        QVERIFY(!event->fetching());
        QCOMPARE(enumName(event->status()), enumName(ItemStatus::ready));

        // A failed command: false, and the event stays as it was.
        const Json before = event->data();
        rig->service().answerCommand(QStringLiteral("calendar.event.get"), FakeReply::text("", 500),
                                     FakeService::Once);
        // The result false alone does not tell a failure from an event that is gone; isDeleted()
        // makes the difference.
        QVERIFY(!await(event->getFromSite()));
        QCOMPARE(event->data(), before);
        QCOMPARE(enumName(event->status()), enumName(ItemStatus::ready));
        QVERIFY(!event->isDeleted());

        // No data: the service has no such event any more. It is deleted here too, and leaves
        // its day.
        rig->service().answerCommand(QStringLiteral("calendar.event.get"),
                                     FakeReply::apiSuccess(Json()), FakeService::Once);
        QVERIFY(!await(event->getFromSite()));
        QVERIFY(event->isDeleted());
        // Deleting keeps the rest of the data, so the summary can still be shown.
        QCOMPARE(event->summary(), fromStd(before["summary"].get<std::string>()));
        QVERIFY(!CalendarRig::dayHolds(CalendarRig::at(10), event->id()));
    }

    // However an event arrives, a member the client does not read that holds a tree (here 300
    // levels deep) comes as its text, never parsed into a tree, and stays so in the event; the
    // members it reads come read.
    void aMemberNotReadComesAsText_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("a day load, through the gateway") << QStringLiteral("day");
        QTest::newRow("one event fetched") << QStringLiteral("fetch");
        QTest::newRow("the change poll") << QStringLiteral("poll");
    }

    void aMemberNotReadComesAsText()
    {
        QFETCH(QString, way);
        Json layout = Json::object();
        Json *inner = &layout;
        // Starts at the outer object and puts 299 more inside it, one per turn, which makes the
        // 300 levels. The assignment returns the stored element, so inner always points at the
        // deepest object and not at a copy.
        for (int level = 1; level < 300; ++level)
            inner = &((*inner)["v"] = Json::object());
        (*inner)["text"] = "deep";
        Json meeting = FakeCalendar::meeting(
            44, CalendarRig::at(10, 9), CalendarRig::at(10, 10),
            {{QLatin1String(FakeCalendar::me), 100, 100}, {QStringLiteral("18"), 100, 50}});
        meeting["layout"] = layout;

        Json answered;
        // Each branch prepares one answer with the same meeting and then runs the command for that
        // way. All three leave the event as the command returned it, before normalising.
        if (way == QLatin1String("day")) {
            rig->service().answerGateway(
                QStringLiteral("calendar.events.get2"),
                GatewayAnswer::json(Json{{"events", Json::array({meeting})}}), FakeService::Once);
            answered =
                await(CalendarCommands::eventsOfDays(QStringLiteral("\"dates\" []"))).value().at(0);
        } else if (way == QLatin1String("fetch")) {
            rig->service().answerCommand(QStringLiteral("calendar.event.get"),
                                         FakeReply::apiSuccess(meeting), FakeService::Once);
            answered = await(CalendarCommands::getEvent(QStringLiteral("44"))).value();
        } else {
            rig->service().answerCommand(
                QStringLiteral("calendar.events.get"),
                FakeReply::apiSuccess(Json{{"events", Json::array({meeting})}}), FakeService::Once);
            answered =
                await(CalendarCommands::changedSince(CalendarRig::at(1))).value().events->at(0);
        }
        // The text must equal the compact dump of the tree, character for character. The actors,
        // which the client does read, are still an array at this point.
        const auto text = JsonKeptText::textOf(answered.at("layout"));
        QVERIFY(text);
        QCOMPARE(std::string(*text), layout.dump());
        QVERIFY(answered.at("actors").is_array());

        // The object is moved into the event, so all checks on it have to come before this line.
        // Afterwards the kept text is looked for in the event's own data, since normalising and
        // loading could have changed it.
        const auto event = CalendarEvent::fromSite(std::move(answered));
        QVERIFY(JsonKeptText::textOf(event->data().at("layout")));
        QCOMPARE(event->actorList().size(), 2);
        QCOMPARE(event->summary(), fromStd(meeting.at("summary").get<std::string>()));
    }

    void fetchOfAnEndedSessionIsDropped()
    {
        rig->calendar.add(
            FakeCalendar::meeting(41, CalendarRig::at(10, 9), CalendarRig::at(10, 10)));
        // The answer is held back for 200 ms so that the sign-out can end the session while the
        // fetch is still waiting.
        rig->service().answerCommand(QStringLiteral("calendar.event.get"),
                                     FakeReply::apiSuccess(rig->calendar.event(41)).delayed(200),
                                     FakeService::Once);
        const auto event = CalendarEvent::shared(Json(41));
        auto fetch = startTask(event->getFromSite());
        await(Corvane::instance().logout());
        QTRY_VERIFY(fetch->done);
        QCOMPARE(fetch->value, std::optional(false));
        // The test still holds the old event, and the late answer must not have filled it.
        QVERIFY(event->data().empty());
        // find() is used because shared() would create the event and hide whether it had been
        // registered again.
        QVERIFY(!Item::find<CalendarEvent>(QLatin1String(CalendarEvent::itemType),
                                           QStringLiteral("41")));
    }

    void signOutForgetsEveryEvent()
    {
        const auto event = CalendarRig::load(
            FakeCalendar::meeting(12, CalendarRig::at(10, 9), CalendarRig::at(10, 10)));
        await(Corvane::instance().logout());
        // The test keeps the old event alive, so a new one cannot get the same address by chance;
        // a different pointer means that the sign-out really dropped the old one.
        QVERIFY(CalendarEvent::shared(Json(12)) != event);
        QVERIFY(!CalendarRig::dayHolds(CalendarRig::at(10), QStringLiteral("12")));
    }

private:
    // Owned by the class and replaced for each test; it is null before init() and after cleanup().
    std::unique_ptr<CalendarRig> rig;
};

CORVANE_TEST_MAIN(TestCalendarEvent)
#include "tst_calendar_event.moc"
