/*
 * Checks how calendar days load, hold and list their events against a fake service. A test gets a
 * signed-in CalendarRig from init(), asks for days through Day::shared() or Day::load(), waits
 * with CalendarRig::awaitDay(), and compares the day's status and spans with the commands the
 * service recorded. Loads pass through the process-wide DayLoader, which merges them into batches,
 * so the number of recorded commands shows what was merged. DayLoader, Settings and ProjectFilter
 * outlive a rig, which is why the first test depends on its place and why cleanup() puts back the
 * hide settings and the project filter.
 */
#include "database/database.h"
#include "database/event_data.h"
#include "support/json_print.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/corvane/day_loader.h"
#include "utils/corvane/project.h"
#include "utils/corvane/project_filter.h"
#include "utils/settings/settings.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

const QString daysCommand = QStringLiteral("calendar.events.get2");

// The arguments of every "calendar.events.get2" the gateway received, in order.
QList<Json> dayLoads(const FakeService &service)
{
    // A gateway batch may carry several commands, so both levels are walked and the others are
    // left out. The size of the result counts day requests, not batches.
    QList<Json> loads;
    for (const GatewayBatch &batch : service.gatewayBatches()) {
        for (const GatewayCommand &command : batch.commands) {
            if (command.name == daysCommand)
                loads.append(command.argsObject());
        }
    }
    return loads;
}

// The start of a day of the rig's month in epoch milliseconds, the form in which the "dates"
// argument carries its bounds.
qint64 midnightMs(int day)
{
    return CalendarRig::at(day).toMSecsSinceEpoch();
}

// Keeps the order of the spans, so comparing the result with a list checks the sorting as well as
// the content.
QStringList shownIds(const QList<DayEvent> &spans)
{
    QStringList ids;
    for (const DayEvent &span : spans)
        ids.append(span.eventId);
    return ids;
}

// A meeting on the 10th given one participant. The rows of filters() depend on that participant's
// state and involvement, so changing them moves events between the expected lists.
Json dayMeeting(qint64 id, int fromHour, int toHour, const QString &person, int state,
                int involvement)
{
    return FakeCalendar::meeting(id, CalendarRig::at(10, fromHour), CalendarRig::at(10, toHour),
                                 {{person, state, involvement}});
}

} // namespace

// Qt Test runs the slots in the order of declaration and wraps init() and cleanup() around each
// test function and each data row, so a new test must not be declared above the first one.
class TestDay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init()
    {
        rig = std::make_unique<CalendarRig>();
        // A failed check in init() makes Qt Test skip the test function, so the tests can rely on
        // being signed in.
        QVERIFY(rig->signedIn);
    }
    // Runs after a failed test too, where a check has returned early, so no hidden events or
    // project filter reach the next row.
    void cleanup()
    {
        rig.reset();
        Settings::instance().setHideOthers(false);
        Settings::instance().setHideDeclined(false);
        ProjectFilter::instance().setProject(nullptr);
    }

    // Runs first: only the first batch of the process asks for the open invitations.
    void firstBatchAsksForInvitationsOnce()
    {
        QVERIFY(!DayLoader::instance().rsvpSent());
        // The second argument asks for the load. The loop does not wait in between, so all four
        // days are queued before the batch goes out.
        for (int day : {10, 11, 12, 15})
            Day::shared(CalendarRig::at(day), true);
        CalendarRig::awaitDay(Day::shared(CalendarRig::at(15)));
        QList<Json> loads = dayLoads(rig->service());
        QCOMPARE(loads.size(), 1);
        // Adjacent days merge into one range, written as its start and its exclusive end: the
        // 10th, 11th and 12th become 10 to 13, and the 15th alone becomes 15 to 16.
        QCOMPARE(loads.first(),
                 (Json{{"type", "home"},
                       {"dates", {midnightMs(10), midnightMs(13), midnightMs(15), midnightMs(16)}},
                       {"rsvp", true}}));

        CalendarRig::awaitDay(Day::shared(CalendarRig::at(20), true));
        loads = dayLoads(rig->service());
        QCOMPARE(loads.size(), 2);
        QVERIFY(!loads.last().contains("rsvp"));

        // Not after a new sign-in either.
        rig.reset();
        // The old rig is reset first, since the assignment alone would build the new one while the
        // old one is still alive. The new rig's service starts with an empty record, so the count
        // below is 1 and not 3.
        rig = std::make_unique<CalendarRig>();
        QVERIFY(rig->signedIn);
        CalendarRig::awaitDay(Day::shared(CalendarRig::at(20), true));
        QCOMPARE(dayLoads(rig->service()).size(), 1);
        QVERIFY(!dayLoads(rig->service()).first().contains("rsvp"));
    }

    void burstOfLoadsIsOneRequest()
    {
        // Loads a few milliseconds apart, however slow the machine: a generous delay.
        DayLoader &loader = DayLoader::instance();
        // The loader belongs to the whole process, so its delay is kept here to be put back for
        // the later tests.
        const auto delay = loader.batchDelay();
        loader.setBatchDelay(std::chrono::milliseconds(500));
        for (int day = 1; day <= 10; ++day) {
            // Days 2, 4 and so on to 20: no two are adjacent, so no ranges merge and the size of
            // "dates" shows that none was lost.
            Day::shared(CalendarRig::at(day * 2), true);
            QTest::qWait(5);
        }
        for (int day = 1; day <= 10; ++day)
            CalendarRig::awaitDay(Day::shared(CalendarRig::at(day * 2)));
        // Put back before the comparisons, because a failing QCOMPARE returns from the function at
        // once.
        loader.setBatchDelay(delay);
        const QList<Json> loads = dayLoads(rig->service());
        QCOMPARE(loads.size(), 1);
        // Days apart: two values each.
        QCOMPARE(loads.first()["dates"].size(), size_t(20));
        // Ranges lie in the order of the days: indexes 0 and 1 hold the 2nd and 3rd, so index 2 is
        // the start of the second range, the 4th.
        QCOMPARE(loads.first()["dates"][2], Json(midnightMs(4)));
    }

    void loadingDayAnswersItsLoad()
    {
        // Without the second argument the day is created but not loaded, so the load() below is
        // its first.
        const auto day = Day::shared(CalendarRig::at(10));
        QSignalSpy changed(day.data(), &Item::changed);
        const QFuture<void> first = day->load();
        QCOMPARE(enumName(day->status()), enumName(ItemStatus::loading));
        QCOMPARE(changed.count(), 1);
        const QFuture<void> second = day->load();
        // The second load() joins the one under way: the day stays queued once, and the same
        // answer finishes both futures.
        QCOMPARE(DayLoader::instance().queued(), 1);
        await(second);
        QVERIFY(first.isFinished());
        QCOMPARE(enumName(day->status()), enumName(ItemStatus::ready));
        // Loaded once: a later load answers at once and asks for nothing.
        await(day->load());
        QCOMPARE(dayLoads(rig->service()).size(), 1);
    }

    void loadDuringABatchGoesInTheNext()
    {
        // The slow answer keeps the first batch running while the 11th is asked for.
        rig->service().answerGateway(
            daysCommand, GatewayAnswer::json(Json{{"events", Json::array()}}).delayed(300),
            FakeService::Once);
        const auto tenth = Day::shared(CalendarRig::at(10), true);
        // Waits until the request has reached the service. Before that the 11th could still join
        // the first batch, and there would be one request instead of two.
        QVERIFY(rig->service().waitFor([&] { return dayLoads(rig->service()).size() == 1; }));
        const auto eleventh = Day::shared(CalendarRig::at(11), true);
        CalendarRig::awaitDay(tenth);
        // Still one request when the 10th is done: the next batch was not sent alongside the
        // running one.
        QCOMPARE(dayLoads(rig->service()).size(), 1);
        CalendarRig::awaitDay(eleventh);
        const QList<Json> loads = dayLoads(rig->service());
        QCOMPARE(loads.size(), 2);
        // The second batch asks for the 11th alone, as the 10th has been answered.
        QCOMPARE(loads.last()["dates"], (Json{midnightMs(11), midnightMs(12)}));
    }

    void failedLoadLoadsAgain()
    {
        rig->calendar.add(
            FakeCalendar::meeting(5, CalendarRig::at(10, 9), CalendarRig::at(10, 10)));
        // Scripted for one request, so the second load gets its answer from the rig's calendar,
        // which holds meeting 5.
        rig->service().answerGateway(daysCommand, GatewayAnswer::error("busy"), FakeService::Once);
        const auto day = Day::shared(CalendarRig::at(10), true);
        CalendarRig::awaitDay(day);
        QCOMPARE(enumName(day->status()), enumName(ItemStatus::error));
        QVERIFY(day->arr().isEmpty());

        // Waiting on the failed day is what starts the second load here. An error is therefore not
        // final, unlike ready, after which a load asks for nothing.
        CalendarRig::awaitDay(day);
        QCOMPARE(enumName(day->status()), enumName(ItemStatus::ready));
        QCOMPARE(shownIds(day->arr()), QStringList{QStringLiteral("5")});
        QCOMPARE(dayLoads(rig->service()).size(), 2);
    }

    void answerFillsTheDays()
    {
        Json bad = FakeCalendar::meeting(6, CalendarRig::at(10, 8), CalendarRig::at(10, 9));
        bad["starttime"] = "early";
        // The unreadable event stands between two good ones, so giving up at it would lose the
        // last. That last one runs from 22:00 to 2:00 and so gives a span to both the 10th and the
        // 11th.
        const Json events = Json::array(
            {FakeCalendar::meeting(7, CalendarRig::at(10, 11), CalendarRig::at(10, 12)), bad,
             FakeCalendar::meeting(5, CalendarRig::at(10, 22), CalendarRig::at(11, 2))});
        rig->service().answerGateway(daysCommand, GatewayAnswer::json(Json{{"events", events}}),
                                     FakeService::Once);
        const auto tenth = Day::shared(CalendarRig::at(10), true);
        CalendarRig::awaitDay(tenth);
        QCOMPARE(enumName(tenth->status()), enumName(ItemStatus::ready));
        // A bad event is skipped; those after it still arrive.
        QCOMPARE(shownIds(tenth->arr()), (QStringList{"7", "5"}));
        // The span after midnight is in the next day, which was not asked to load.
        const auto eleventh = Day::shared(CalendarRig::at(11));
        QCOMPARE(shownIds(eleventh->arr()), QStringList{QStringLiteral("5")});
        // Holding a span does not count as loaded: the status stays pre until the day itself is
        // asked for.
        QCOMPARE(enumName(eleventh->status()), enumName(ItemStatus::pre));
    }

    void oneSpanPerEvent()
    {
        // A day keeps its spans by event id, so a second span of the same event replaces the first
        // instead of joining it.
        const auto day = Day::shared(CalendarRig::at(10));
        const DayEvent morning{QStringLiteral("3"), CalendarRig::at(10, 9), CalendarRig::at(10, 10),
                               false};
        const DayEvent evening{QStringLiteral("3"), CalendarRig::at(10, 19),
                               CalendarRig::at(10, 20), false};
        const DayEvent early{QStringLiteral("4"), CalendarRig::at(10, 7), CalendarRig::at(10, 8),
                             false};
        const DayEvent whole{QStringLiteral("3"), CalendarRig::at(10), CalendarRig::at(11), true};
        QSignalSpy changed(day.data(), &Item::changed);
        day->addDayEvent(morning);
        // Adding an equal span changes nothing and sends no signal, so the count stays at 1.
        day->addDayEvent(morning);
        QCOMPARE(changed.count(), 1);
        day->addDayEvent(evening);
        day->addDayEvent(early);
        // Event 3 has moved from 9:00 to 19:00, and event 4 at 7:00 comes first although it was
        // added last: the list is sorted by start.
        QCOMPARE(day->arr(), (QList<DayEvent>{early, evening}));
        day->addDayEvent(whole);
        // The all-day span of event 3 takes it out of the timed list and into the all-day one, so
        // an event is never in both.
        QCOMPARE(day->arr(), QList<DayEvent>{early});
        QCOMPARE(day->allDayArr(), QList<DayEvent>{whole});
        // Removing a span the day no longer holds leaves the newer one.
        day->removeDayEvent(evening);
        QCOMPARE(day->dayEventMap().value(QStringLiteral("3")), whole);
        day->removeDayEvent(whole);
        QVERIFY(!day->dayEventMap().contains(QStringLiteral("3")));
        QVERIFY(day->allDayArr().isEmpty());
    }

    // What a day view lists under each filter at noon on the 10th.
    void filters_data()
    {
        QTest::addColumn<CalendarFilterType>("filter");
        QTest::addColumn<bool>("notOver");
        QTest::addColumn<bool>("hideOthers");
        QTest::addColumn<bool>("hideDeclined");
        // The filtered project, none when empty.
        QTest::addColumn<QString>("project");
        QTest::addColumn<QStringList>("shown");
        const auto all = CalendarFilterType::all;
        const auto next = CalendarFilterType::next;
        const auto custom = CalendarFilterType::custom;
        const QString none;
        // The all-day event comes first and the others follow by start. Event 6 ended at 10:00 and
        // is still listed, so this filter ignores "notOver". Event 7, the task, is in no row.
        QTest::newRow("all") << all << true << false << false << none
                             << QStringList{"9", "1", "2", "8", "6", "3", "4", "5"};
        QTest::newRow("next, not over")
            << next << true << false << false << none << QStringList{"9", "3"};
        // Leaves out the memos 1, 2 and 8, the declined meeting 4, and meeting 5 with its
        // involvement of 10. With "notOver" above, 6 goes as well, having ended two hours before
        // noon.
        QTest::newRow("next") << next << false << false << false << none
                              << QStringList{"9", "6", "3"};
        QTest::newRow("custom, not over")
            << custom << true << false << false << none << QStringList{"9", "3", "4", "5"};
        QTest::newRow("custom") << custom << false << false << false << none
                                << QStringList{"9", "1", "2", "8", "6", "3", "4", "5"};
        // Compared with plain custom, this drops 2, which has another participant, and 5, where my
        // involvement is 10.
        QTest::newRow("custom, hide others") << custom << false << true << false << none
                                             << QStringList{"9", "1", "8", "6", "3", "4"};
        // Drops the declined meeting 4 but keeps 8, a memo with the same state and involvement.
        QTest::newRow("custom, hide declined") << custom << false << false << true << none
                                               << QStringList{"9", "1", "2", "8", "6", "3", "5"};
        // Only the picked project's events, under any filter; an event without one is out.
        QTest::newRow("all, one project")
            << all << true << false << false << QStringLiteral("40") << QStringList{"1", "3", "4"};
        QTest::newRow("next, one project")
            << next << false << false << false << QStringLiteral("40") << QStringList{"3"};
    }
    void filters()
    {
        QFETCH(CalendarFilterType, filter);
        QFETCH(bool, notOver);
        QFETCH(bool, hideOthers);
        QFETCH(bool, hideDeclined);
        QFETCH(QString, project);
        const QString me = QLatin1String(FakeCalendar::me);
        const QString other = QStringLiteral("23");
        Json mine = dayMeeting(1, 8, 9, me, 100, 100);
        mine["type"] = "memo";
        Json theirs = dayMeeting(2, 8, 9, other, 100, 100);
        theirs["type"] = "memo";
        // The memos start at 8:00, 8:30 and 8:45, so that the order 1, 2, 8 is settled by their
        // start and does not rest on ties.
        theirs["starttime"] = CalendarRig::at(10, 8, 30).toMSecsSinceEpoch();
        Json declinedMemo = dayMeeting(8, 8, 9, me, 0, 50);
        declinedMemo["type"] = "memo";
        declinedMemo["starttime"] = CalendarRig::at(10, 8, 45).toMSecsSinceEpoch();
        mine["projectid"] = 40;
        mine["projectname"] = "Forty";
        Json task = dayMeeting(7, 11, 12, me, 100, 100);
        task["type"] = "task";
        Json allDay = FakeCalendar::meeting(9, CalendarRig::at(10), CalendarRig::at(11));
        allDay["allday"] = true;
        Json inProject = dayMeeting(3, 14, 15, me, 100, 100);
        // The id is given as "p-40" here and as the number 40 elsewhere. Both must count as the
        // picked project, or event 3 would be missing from the project rows.
        inProject["projectid"] = "p-40";
        Json declinedInProject = dayMeeting(4, 15, 16, me, 0, 50);
        declinedInProject["projectid"] = 40;
        Json otherProject = dayMeeting(5, 16, 17, me, 100, 10);
        otherProject["projectid"] = 41;
        // Loaded in an order other than the expected one, with 6 last and 9 in the middle, so a
        // list that merely kept the order of loading would fail.
        for (const Json &event :
             {mine, theirs, declinedMemo, task, allDay, inProject, declinedInProject, otherProject,
              dayMeeting(6, 9, 10, me, 100, 100)})
            CalendarRig::load(event);
        Settings::instance().setHideOthers(hideOthers);
        Settings::instance().setHideDeclined(hideDeclined);
        if (!project.isEmpty())
            ProjectFilter::instance().setProject(Project::shared(Json(toStd(project))));

        // The day is not asked to load: loading the events above has already put their spans into
        // it.
        const auto day = Day::shared(CalendarRig::at(10));
        // Noon is passed in as the current time, so the result does not depend on the clock of the
        // machine.
        QTEST(shownIds(day->showList(filter, notOver, CalendarRig::at(10, 12))), "shown");
    }

    void spanEndingBeforeItStartsIsNotShown()
    {
        // The event is loaded and its own span is shown, as checked below, so the swapped times
        // are the one thing that can hide the reversed span.
        const auto event = CalendarRig::load(
            FakeCalendar::meeting(3, CalendarRig::at(10, 14), CalendarRig::at(10, 15)));
        const DayEvent reversed{event->id(), CalendarRig::at(10, 15), CalendarRig::at(10, 14),
                                false};
        QVERIFY(!reversed.shouldShow(std::nullopt, CalendarFilterType::all));
        QVERIFY(event->firstDay().shouldShow(std::nullopt, CalendarFilterType::all));
        // An event that has not arrived is not shown.
        const DayEvent unknown{QStringLiteral("404"), CalendarRig::at(10, 9),
                               CalendarRig::at(10, 10), false};
        QVERIFY(!unknown.shouldShow(std::nullopt, CalendarFilterType::all));
    }

    void layoutPreferenceRedrawsEveryDay()
    {
        const auto day = Day::shared(CalendarRig::at(10));
        QSignalSpy changed(day.data(), &Item::changed);
        // Flips the current value, since setting the same value again might count as no change.
        Settings::instance().setShowMemos(!Settings::instance().showMemos());
        QVERIFY(changed.count() >= 1);
        const int before = changed.count();
        Day::updateAll();
        // updateAll() signals a day exactly once, while the setting above is only required to
        // signal at least once.
        QCOMPARE(changed.count(), before + 1);
        QCOMPARE(Day::curToday()->date(), Day::dateOf(QDateTime::currentDateTime()));
    }

    void signOutDropsTheRunningBatch()
    {
        rig->calendar.add(
            FakeCalendar::meeting(5, CalendarRig::at(10, 9), CalendarRig::at(10, 10)));
        rig->service().answerGateway(
            daysCommand,
            GatewayAnswer::json(Json{{"events", Json::array({rig->calendar.event(5)})}})
                .delayed(300),
            FakeService::Once);
        const auto day = Day::shared(CalendarRig::at(10), true);
        // The batch must be under way before the sign-out, otherwise this would test a load that
        // was merely queued.
        QVERIFY(rig->service().waitFor([&] { return dayLoads(rig->service()).size() == 1; }));
        const auto today = Day::curToday();
        await(Corvane::instance().logout());
        QVERIFY(Day::curToday() != today);
        // A load cut off by the sign-out still ends, in error, so code waiting on the old day does
        // not hang.
        CalendarRig::awaitDay(day);
        QCOMPARE(enumName(day->status()), enumName(ItemStatus::error));
        // Event 5 was in the dropped answer, so finding it would mean that the answer had been
        // read after the sign-out.
        QVERIFY(!Item::find<CalendarEvent>(QLatin1String(CalendarEvent::itemType),
                                           QStringLiteral("5")));
        // The old day is no longer shared: asking for the same date gives a new one that has not
        // loaded.
        QVERIFY(Day::shared(CalendarRig::at(10)) != day);
        QCOMPARE(enumName(Day::shared(CalendarRig::at(10))->status()), enumName(ItemStatus::pre));
    }

    // A day's answer of thousands of events is read in slices: the window's thread turns its
    // event loop while they go in, the day is ready once all are in, and every event shows.
    void aLargeDayIsReadInSlices()
    {
        constexpr int count = 3000;
        Json events = Json::array();
        for (int e = 0; e < count; ++e) {
            // Starts lie 10 seconds apart from 6:00. The last is at 14:19:50 and ends at 14:29:50,
            // so all spans stay within the 10th and the final count can be exact.
            const QDateTime start = CalendarRig::at(10, 6).addSecs(e * 10);
            events.push_back(FakeCalendar::meeting(40000 + e, start, start.addSecs(600)));
        }
        rig->service().answerGateway(daysCommand, GatewayAnswer::json(Json{{"events", events}}),
                                     FakeService::Once);
        const auto day = Day::shared(CalendarRig::at(10), true);
        bool seenBetween = false;
        // Declared after the values its lambda captures by reference, so it is destroyed before
        // them.
        QTimer turns;
        // A zero interval fires on each turn of the event loop, so the timer gets to look between
        // two slices.
        turns.setInterval(0);
        connect(&turns, &QTimer::timeout, this, [&] {
            const qsizetype shown = day->arr().size();
            // True for a partly filled day that is not ready yet. If the whole answer went in at
            // once, the timer would see either none or all 3000.
            seenBetween |= shown > 0 && shown < count && day->status() != ItemStatus::ready;
        });
        turns.start();
        CalendarRig::awaitDay(day);
        QVERIFY(seenBetween);
        QCOMPARE(enumName(day->status()), enumName(ItemStatus::ready));
        QCOMPARE(day->arr().size(), count);
    }

    // An answer's events are moved into their events, never copied: a value hundreds of levels
    // deep (or any large one) is read once, its cost and memory the answer's own (each copy
    // of the answer cost as much again, three of them on the window's thread).
    void anAnswerIsMovedIntoItsEvents()
    {
        constexpr int depth = 300;
        // Follows "v" down to the innermost object and returns the address of its text. Json keeps
        // a string on the heap, so moving the value keeps that address, while a copy would have
        // another one.
        const auto innermostText = [](const Json &event) {
            const Json *inner = &event.at("layout");
            while (inner->contains("v"))
                inner = &inner->at("v").front();
            return &inner->at("text").get_ref<const std::string &>();
        };
        Json list = Json::array();
        for (int e = 0; e < 3; ++e) {
            Json event = FakeCalendar::meeting(50000 + e, CalendarRig::at(12, 9 + e),
                                               CalendarRig::at(12, 10 + e));
            Json *inner = &(event["layout"] = Json::object());
            // The layout object is the first level and the loop adds 299 more, which makes 300.
            for (int level = 1; level < depth; ++level)
                inner = &((*inner)["v"] = Json::array({Json::object()})).front();
            (*inner)["text"] = "deep";
            list.push_back(std::move(event));
        }
        // Taken once the list is complete and before it is moved away. Growing the list moves the
        // events but not their heap strings.
        QList<const std::string *> before;
        for (const Json &event : list)
            before << innermostText(event);

        const auto loaded = CalendarEvent::loadList(std::move(list), QStringLiteral("deep day"));
        QCOMPARE(loaded.size(), 3);
        for (int e = 0; e < 3; ++e) {
            const auto event = loaded.value(QString::number(50000 + e));
            QVERIFY(event);
            QCOMPARE(*innermostText(event->data()), std::string("deep"));
            // The text above proves that the value arrived whole; the equal address proves that it
            // is the very same string.
            QCOMPARE(innermostText(event->data()), before[e]);
        }
    }

    // An answer never undoes a newer change: an event saved, deleted, marked gone or brought by
    // the change poll after a day's load was asked keeps its change when the day's answer
    // arrives, whole or while it is read in slices: in its day, its data and the stored row of
    // the meeting reminders.
    void anOlderDayAnswerNeverUndoesANewerChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("inSlices");
        QTest::newRow("saved") << "saved" << false;
        QTest::newRow("deleted") << "deleted" << false;
        QTest::newRow("marked gone") << "gone" << false;
        QTest::newRow("brought by the poll") << "polled" << false;
        // The polled change runs without an await, so it is finished within a single turn of the
        // timer.
        QTest::newRow("brought by the poll while the answer is read in slices") << "polled" << true;
    }
    void anOlderDayAnswerNeverUndoesANewerChange()
    {
        QFETCH(QString, change);
        QFETCH(bool, inSlices);
        constexpr qint64 changed = 5;
        const QDateTime start = CalendarRig::at(10, 9);
        Json meeting = FakeCalendar::meeting(changed, start, start.addSecs(3600));
        meeting["summary"] = "Plan";
        rig->calendar.add(meeting);
        // Loaded before the day is asked for, so the event and its span exist when the change is
        // made.
        const auto event = CalendarRig::load(meeting);
        Json renamed = meeting;
        renamed["summary"] = "Review";
        // Makes the row's change. A failed check in here returns from the lambda alone; the test
        // function goes on, although the failure is recorded.
        const auto makeTheChange = [&] {
            if (change == QLatin1String("saved")) {
                CalendarEventChanges changes;
                changes.summary = QStringLiteral("Review");
                QCOMPARE(await(event->save(changes)), std::optional(Json{{"summary", "Review"}}));
            } else if (change == QLatin1String("deleted")) {
                QVERIFY(await(event->delete_()));
            } else if (change == QLatin1String("gone")) {
                // Taken off the service first, so that getFromSite() finds nothing and marks the
                // event as gone.
                rig->calendar.remove(changed);
                QVERIFY(!await(event->getFromSite()));
            } else {
                CalendarEvent::fromSiteList(Json::array({renamed}));
            }
        };

        // The day's answer as the service held the meeting before the change.
        Json events = Json::array();
        const int others = inSlices ? 3000 : 0;
        for (int e = 0; e < others; ++e) {
            const QDateTime at = CalendarRig::at(10, 6).addSecs(e * 10);
            events.push_back(FakeCalendar::meeting(40000 + e, at, at.addSecs(600)));
        }
        // Placed last, behind the 3000 others, so that in slices it is still unread when the
        // change is made. It carries the old summary "Plan".
        events.push_back(meeting);
        const auto day = Day::shared(CalendarRig::at(10));
        if (inSlices) {
            // Made while the day's first events are in and the meeting is not yet.
            rig->service().answerGateway(daysCommand, GatewayAnswer::json(Json{{"events", events}}),
                                         FakeService::Once);
            bool made = false;
            QTimer turns;
            turns.setInterval(0);
            connect(&turns, &QTimer::timeout, this, [&] {
                // The meeting's own span is there from its first load.
                if (!made && day->arr().size() > 1 && day->status() != ItemStatus::ready) {
                    // Set before the change, so that a later turn of the timer cannot make it a
                    // second time.
                    made = true;
                    makeTheChange();
                }
            });
            turns.start();
            CalendarRig::awaitDay(day);
            // Without this the row could pass with no change made between the slices, and would
            // then prove nothing.
            QVERIFY(made);
        } else {
            rig->service().answerGateway(daysCommand,
                                         GatewayAnswer::json(Json{{"events", events}}).held(),
                                         FakeService::Once);
            day->load();
            // The held request shows that the load was asked before the change, and releasing it
            // afterwards makes its answer the older one.
            QTRY_COMPARE(rig->service().heldCount(), 1);
            makeTheChange();
            rig->service().releaseHeld();
            CalendarRig::awaitDay(day);
        }
        QCOMPARE(enumName(day->status()), enumName(ItemStatus::ready));

        // A saved or polled event stays in the day with its new summary; a deleted or gone one
        // must not come back.
        const bool kept = change == QLatin1String("saved") || change == QLatin1String("polled");
        QCOMPARE(event->isDeleted(), !kept);
        QCOMPARE(day->dayEventMap().contains(event->id()), kept);
        if (kept)
            QCOMPARE(event->summary(), QString("Review"));
        // The reminders' row, written in the order of the loads: gone, or with the new summary.
        std::vector<EventData> rows =
            await(Database::instance().getNotifyEvents(start, start.addSecs(60)));
        // Other events can fall into the same minute: in slices, event 41080 also starts at 9:00,
        // 1080 steps of 10 seconds after 6:00.
        std::erase_if(rows, [&](const EventData &row) { return row.id != event->id(); });
        QCOMPARE(rows.size(), size_t(kept ? 1 : 0));
        if (kept)
            QCOMPARE(rows.front().summary, std::optional(QString("Review")));
    }

private:
    // Held by pointer so that cleanup() can end it and the first test can replace it midway.
    std::unique_ptr<CalendarRig> rig;
};

CORVANE_TEST_MAIN(TestDay)
#include "tst_day.moc"
